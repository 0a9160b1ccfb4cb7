// Stand-ins for the portals' ad networks, for local testing: each ad function shows a
// labelled overlay for a few seconds and tells the game when the ad starts and ends (the
// game pauses its sound and ignores input meanwhile). An ad asked for while one shows is
// not stacked.
export const AD_NETWORKS = ['gd', 'a4g', 'adinplay', 'cpm'];

// createAdPlayer({show(network), hide(), setGameState(showing), durationMs, timers})
// -> {play(network) -> string, showing() -> bool, history}
export function createAdPlayer({show, hide, setGameState, durationMs = 3000, timers = globalThis}) {
  let current = null;
  const history = [];
  return {
    history,
    showing: () => current !== null,
    play(network) {
      history.push(network);
      if (current) return 'busy';
      current = network;
      show(network);
      setGameState(true);
      timers.setTimeout(() => {
        current = null;
        hide();
        setGameState(false);
      }, durationMs);
      return 'shown';
    },
  };
}
