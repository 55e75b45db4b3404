import { Bike, CalendarDays, Car, Shell } from 'lucide-preact';
import type { BaseType, CustomTab, VehicleTab } from '../modes/tabs';
import { TabButton } from './blocks';

function tabIcon(baseType: BaseType) {
  if (baseType === 'bicyclette') return <Bike size={16} />;
  if (baseType === 'vehicle') return <Car size={16} />;
  if (baseType === 'daily') return <CalendarDays size={16} />;
  return <Shell size={16} />;
}

export function TabBar({ tabs, currentTab, onSelect }: { tabs: (VehicleTab | CustomTab)[]; currentTab: string; onSelect: (id: string) => void }) {
  return (
    <nav class="flex flex-wrap gap-2" data-testid="tab-bar">
      {tabs.map((tab, index) => (
        // Stored custom tabs may repeat an id; the position keeps each button distinct.
        <TabButton key={`${index}:${tab.id}`} icon={tabIcon(tab.baseType)} label={tab.label} active={tab.id === currentTab} onClick={() => onSelect(tab.id)} />
      ))}
    </nav>
  );
}
