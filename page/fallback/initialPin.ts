/** The initial PIN of this build: both PIN settings of a new browser store hold a record of it. */
export const INITIAL_PIN: string = __VORA_INITIAL_PIN__;
