/**
 * Answers of the core held back on their way to the page, so that a test can
 * make a read answer late on purpose: the core runs the request at once (its
 * answer is what the store held then), and the page receives that answer only
 * when the test releases the hold. Requests that match no hold pass at once.
 */
export class AnswerHolds {
  constructor() {
    /** @type {Hold[]} */
    this.holds = [];
    /** @type {string[]} the path of every request answered, in the order they were asked */
    this.asked = [];
  }

  /**
   * Holds the answers to every request whose path starts with `pathStart`
   * until `release()`; `arrived` settles when the first of them is held.
   * @param {string} pathStart a core path such as "/api/settings/agency_"
   */
  hold(pathStart) {
    const hold = new Hold(pathStart);
    this.holds.push(hold);
    return hold;
  }

  /**
   * The answer to `request`, once any hold that matches it is released.
   * @template T
   * @param {{ path: string }} request
   * @param {T} answer
   * @returns {Promise<T>}
   */
  async pass(request, answer) {
    this.asked.push(request.path);
    const hold = this.holds.find((candidate) => candidate.matches(request.path));
    if (hold) await hold.take();
    return answer;
  }
}

class Hold {
  /** @param {string} pathStart */
  constructor(pathStart) {
    this.pathStart = pathStart;
    this.released = false;
    this.heldCount = 0;
    /** @type {() => void} */
    this.signalArrival = () => {};
    /** @type {() => void} */
    this.open = () => {};
    /** Settles when the first matching answer is held. */
    this.arrived = new Promise((resolve) => {
      this.signalArrival = () => resolve(undefined);
    });
    this.gate = new Promise((resolve) => {
      this.open = () => resolve(undefined);
    });
  }

  /** @param {string} path */
  matches(path) {
    return !this.released && path.startsWith(this.pathStart);
  }

  async take() {
    this.heldCount += 1;
    this.signalArrival();
    await this.gate;
  }

  /** Lets every held answer (and every later one) through. */
  release() {
    this.released = true;
    this.open();
  }
}
