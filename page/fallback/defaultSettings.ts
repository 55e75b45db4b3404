import { INITIAL_PIN } from './initialPin';
import { EDIT_PASSWORD_KEY, MASTER_PASSWORD_KEY, makePinRecord } from './makePinRecord';
import { DEFAULT_LIST_SETTINGS, type Settings } from './storeDocument';

let initialPinRecords: Promise<Settings> | null = null;

/**
 * The two PIN settings of a new store, records of the initial PIN. Deriving them
 * is slow on purpose, so they are made once per page and only when a document
 * lacks them. Where the browser offers no WebCrypto they are left out: a gate
 * could not check them there anyway.
 */
function recordsOfInitialPin(): Promise<Settings> {
  initialPinRecords ??= Promise.all([makePinRecord(INITIAL_PIN), makePinRecord(INITIAL_PIN)]).then(
    ([master, edit]): Settings => ({ [MASTER_PASSWORD_KEY]: master, [EDIT_PASSWORD_KEY]: edit }),
    (failure: unknown) => {
      initialPinRecords = null;
      console.error('VORA : empreintes du code PIN initial impossibles dans ce navigateur.', failure);
      return {};
    },
  );
  return initialPinRecords;
}

/** The settings of a new store; without the PIN records when `withPins` is false. */
export async function defaultSettings(withPins: boolean): Promise<Settings> {
  const pins = withPins ? await recordsOfInitialPin() : {};
  return { ...pins, ...DEFAULT_LIST_SETTINGS };
}
