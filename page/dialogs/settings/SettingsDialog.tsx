import { X } from 'lucide-preact';
import type { AgencyIdentity, AgencyKey } from '../../modes/agencyIdentity';
import type { CustomTab } from '../../modes/tabs';
import { BackupButtons } from '../backup/BackupButtons';
import { ResetButton } from '../backup/ResetButton';
import { CopiesBox } from '../copies/CopiesBox';
import { PhotoReductionBox } from '../photoReduction/PhotoReductionBox';
import { LabelledInput } from '../blocks';
import { DialogFrame } from '../DialogFrame';
import { AgencyBox } from './AgencyBox';
import { ContractClausesBox } from './ContractClausesBox';
import { CustomTabsBox } from './CustomTabsBox';
import { PasswordBox } from './PasswordBox';
import { ImportButton } from '../../screens/import/ImportButton';

export type NewTabBase = 'moto' | 'bicyclette';

export interface SettingsDialogProps {
  open: boolean;
  agency: AgencyIdentity;
  onAgencyChange: (key: AgencyKey, text: string) => void;
  motoText: string;
  bikeText: string;
  onMotoText: (text: string) => void;
  onBikeText: (text: string) => void;
  customTabs: CustomTab[];
  rateTexts: Record<string, string>;
  onRateText: (id: string, text: string) => void;
  newTabName: string;
  newTabBase: NewTabBase;
  onNewTabName: (text: string) => void;
  onNewTabBase: (base: NewTabBase) => void;
  onAdd: () => void;
  onRemove: (id: string) => void;
  currentPassword: string;
  onCurrentPassword: (text: string) => void;
  password: string;
  onPassword: (text: string) => void;
  onSavePassword: () => void;
  onSave: () => void;
  onClose: () => void;
  /** The data reload, run after a reset. */
  reload: () => Promise<void>;
  /** The data reload with the rate and tab load, run after a restore. */
  reloadAll: () => Promise<void>;
}

const TITLE = 'Paramètres location';

/** Enter in a text or password field saves the whole dialog. */
function isTypingField(target: EventTarget | null): boolean {
  return target instanceof HTMLInputElement && (target.type === 'text' || target.type === 'password');
}

function Heading({ onClose }: { onClose: () => void }) {
  return (
    <div class="flex items-start justify-between gap-3">
      <div>
        <h2 class="text-lg font-black tracking-tight">{TITLE}</h2>
        <p class="text-xs font-semibold text-slate-500">Agence, tranches, sauvegarde, restauration et réinitialisation.</p>
      </div>
      <button type="button" class="rounded-xl p-2 hover:bg-slate-100" aria-label="Fermer" onClick={onClose}>
        <X size={18} />
      </button>
    </div>
  );
}

/** The settings of the agency: identity, rate lists, custom tabs, action password and data safety. */
export function SettingsDialog(props: SettingsDialogProps) {
  const saveOnEnter = (event: KeyboardEvent) => {
    if (event.key !== 'Enter' || event.isComposing || !isTypingField(event.target)) return;
    event.preventDefault();
    props.onSave();
  };
  return (
    <DialogFrame open={props.open} onClose={props.onClose} width="56rem" label={TITLE} testId="dialog-settings">
      <div class="flex flex-col gap-5" onKeyDown={saveOnEnter}>
        <Heading onClose={props.onClose} />
        <AgencyBox agency={props.agency} onChange={props.onAgencyChange} />
        <div class="grid gap-3 md:grid-cols-2">
          <LabelledInput caption="Tranches MOTO" value={props.motoText} onChange={props.onMotoText} />
          <LabelledInput caption="Tranches BICYCLETTE" value={props.bikeText} onChange={props.onBikeText} />
        </div>
        <CustomTabsBox {...props} />
        <ContractClausesBox open={props.open} />
        <div class="grid gap-3 md:grid-cols-2">
          <PasswordBox
            current={props.currentPassword}
            onCurrent={props.onCurrentPassword}
            password={props.password} onPassword={props.onPassword} onSave={props.onSavePassword} />
          <div class="flex flex-col justify-center rounded-2xl border border-slate-200 bg-slate-50/70 p-4">
            <BackupButtons reloadAll={props.reloadAll} closeDialog={props.onClose} />
            <ImportButton reloadAll={props.reloadAll} />
          </div>
        </div>
        <CopiesBox open={props.open} reloadAll={props.reloadAll} closeDialog={props.onClose} />
        <PhotoReductionBox reload={props.reload} />
        <div class="flex gap-3">
          <button type="button" class="btn-dark" onClick={props.onClose}>
            Annuler
          </button>
          <button type="button" class="btn-light" onClick={props.onSave}>
            Enregistrer paramètres
          </button>
        </div>
        <ResetButton reload={props.reload} closeDialog={props.onClose} />
      </div>
    </DialogFrame>
  );
}
