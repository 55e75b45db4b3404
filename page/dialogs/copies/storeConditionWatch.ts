import { readStoreCondition, type Outcome, type StoreCondition } from './copiesPort';

export const CHECK_POLL_MILLISECONDS = 400;

export interface ConditionWatchRoads {
  read(): Promise<Outcome<StoreCondition>>;
  wait(milliseconds: number): Promise<void>;
}

const windowRoads: ConditionWatchRoads = {
  read: readStoreCondition,
  wait: (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds)),
};

/**
 * The outcome of the store's check at start, once it is known: asked again
 * while the check runs. Where there is no check (the browser answers the
 * route with a refusal), the store counts as sound.
 */
export async function settledStoreCondition(roads: ConditionWatchRoads = windowRoads): Promise<StoreCondition> {
  for (;;) {
    const answer = await roads.read();
    if (!answer.ok) return { state: 'sound', damage: null };
    if (answer.value.state !== 'checking') return answer.value;
    await roads.wait(CHECK_POLL_MILLISECONDS);
  }
}
