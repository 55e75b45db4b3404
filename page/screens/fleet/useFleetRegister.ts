import { useEffect, useState } from 'preact/hooks';
import { askConfirmation, showMessage } from '../../dialogs/messageCenter';
import { askActionPassword } from '../../dialogs/passwordGate/gateCenter';
import type { Paper, PaperAlert, Service, Vehicle } from './fleetRecords';
import { readPaperAlerts, readPapers, readServices, writeFleet } from './fleetRequests';
import { useVehicleList } from './useVehicleList';
import { draftOfVehicle, newVehicleDraft, vehicleBody, type VehicleDraft } from './vehicleDraft';

export const DELETE_VEHICLE_QUESTION = 'Supprimer ce véhicule du parc, avec ses papiers et ses entretiens ?';
export const DELETE_PAPER_QUESTION = 'Supprimer ce papier du véhicule ?';
export const DELETE_SERVICE_QUESTION = 'Supprimer cet entretien du véhicule ?';

interface VehicleFile {
  papers: Paper[];
  services: Service[];
  totalCost: number;
}

const NO_FILE: VehicleFile = { papers: [], services: [], totalCost: 0 };

/**
 * The register's working state: the vehicles and the papers to renew, read
 * when it opens and after every change; the vehicle shown with its papers and
 * services; the vehicle form. Every deletion asks the action password first.
 */
export function useFleetRegister(open: boolean, onChanged: () => void) {
  const { vehicles, refresh } = useVehicleList(open);
  const [alerts, setAlerts] = useState<PaperAlert[]>([]);
  const [shownId, setShownId] = useState<number | null>(null);
  const [file, setFile] = useState<VehicleFile>(NO_FILE);
  const [draft, setDraft] = useState<VehicleDraft>(() => newVehicleDraft('moto'));
  const [editedId, setEditedId] = useState<number | null>(null);
  const [formOpen, setFormOpen] = useState(false);
  const [saving, setSaving] = useState(false);
  const [generation, setGeneration] = useState(0);

  // A read that answers after a newer one (another vehicle shown, another change) is dropped.
  useEffect(() => {
    if (!open) return undefined;
    let current = true;
    readPaperAlerts()
      .then((read) => current && setAlerts(read))
      .catch((failure) => console.error('VORA : lecture des alertes impossible.', failure));
    return () => {
      current = false;
    };
  }, [open, generation]);

  // Another vehicle shows nothing of the previous one while its own file is read.
  useEffect(() => setFile(NO_FILE), [shownId]);

  useEffect(() => {
    if (!open || shownId === null) return undefined;
    let current = true;
    Promise.all([readPapers(shownId), readServices(shownId)])
      .then(([papers, services]) => current && setFile({ papers, services: services.services, totalCost: services.total_cost }))
      .catch((failure) => console.error('VORA : lecture du véhicule impossible.', failure));
    return () => {
      current = false;
    };
  }, [open, shownId, generation]);

  useEffect(() => {
    if (!open) setShownId(null);
  }, [open]);

  const changed = () => {
    refresh();
    setGeneration((value) => value + 1);
    onChanged();
  };

  /** Sends one write; a refusal is told and answers false. */
  const write = async (path: string, method: 'POST' | 'PUT' | 'DELETE', body?: unknown) => {
    const refusal = await writeFleet(path, method, body);
    if (refusal !== null) {
      await showMessage(refusal);
      return false;
    }
    changed();
    return true;
  };

  const openNew = (type: string) => {
    setEditedId(null);
    setDraft(newVehicleDraft(type));
    setFormOpen(true);
  };

  const openEdit = (vehicle: Vehicle) => {
    setEditedId(vehicle.id);
    setDraft(draftOfVehicle(vehicle));
    setFormOpen(true);
  };

  const saveVehicle = async () => {
    if (saving) return;
    setSaving(true);
    try {
      const saved = editedId === null ? await write('/native/vehicles', 'POST', vehicleBody(draft)) : await write(`/native/vehicles/${editedId}`, 'PUT', vehicleBody(draft));
      if (saved) setFormOpen(false);
    } finally {
      setSaving(false);
    }
  };

  const guardedDeletion = async (question: string, path: string, after?: () => void) => {
    if (!(await askActionPassword('delete'))) return;
    if (!(await askConfirmation(question))) return;
    if (await write(path, 'DELETE')) after?.();
  };

  return {
    vehicles,
    alerts,
    shown: vehicles.find((vehicle) => vehicle.id === shownId) ?? null,
    file,
    show: setShownId,
    form: { open: formOpen, editing: editedId !== null, draft, saving },
    openNew,
    openEdit,
    changeDraft: (change: Partial<VehicleDraft>) => setDraft((previous) => ({ ...previous, ...change })),
    saveVehicle: () => void saveVehicle(),
    closeForm: () => setFormOpen(false),
    deleteVehicle: (vehicle: Vehicle) => void guardedDeletion(DELETE_VEHICLE_QUESTION, `/native/vehicles/${vehicle.id}`, () => setShownId(null)),
    addPaper: (vehicle: Vehicle, paper: Record<string, string>) => write(`/native/vehicles/${vehicle.id}/papers`, 'POST', paper),
    deletePaper: (paper: Paper) => void guardedDeletion(DELETE_PAPER_QUESTION, `/native/vehicle-papers/${paper.id}`),
    addService: (vehicle: Vehicle, service: Record<string, unknown>) => write(`/native/vehicles/${vehicle.id}/services`, 'POST', service),
    deleteService: (service: Service) => void guardedDeletion(DELETE_SERVICE_QUESTION, `/native/vehicle-services/${service.id}`),
  };
}
