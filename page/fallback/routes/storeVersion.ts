import { answered, type RouteAnswer } from './routeCall';

/**
 * The browser store answers no version: another tab of the same browser may
 * write the document at any time, so the page reads everything each time.
 */
export function noStoreVersion(): RouteAnswer {
  return answered({ version: null });
}
