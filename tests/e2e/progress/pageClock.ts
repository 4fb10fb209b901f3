// Sets the page's wall clock to a chosen moment, for figures that depend on "today". Run
// SET_PAGE_CLOCK through /execute/sync with the epoch milliseconds the clock should read now;
// from then on Date.now() and new Date() advance from there at the real pace, while dates built
// from arguments, the time zone (TZ of the application) and timers are the engine's own. It
// stands in for a faked process clock, under which the test CA and the sign-in stand-in's
// tokens would not be valid. It lasts until the page reloads, so navigate by clicking.
export const SET_PAGE_CLOCK = `
  const [target] = arguments;
  const RealDate = window.__realDate ?? Date;
  window.__realDate = RealDate;
  const offset = target - RealDate.now();
  function PageDate(...args) {
    if (!new.target) return new RealDate(RealDate.now() + offset).toString();
    return args.length === 0 ? new RealDate(RealDate.now() + offset) : new RealDate(...args);
  }
  PageDate.prototype = RealDate.prototype;
  PageDate.now = () => RealDate.now() + offset;
  PageDate.UTC = RealDate.UTC;
  PageDate.parse = RealDate.parse;
  window.Date = PageDate;
  return Date.now() - target;
`;
