// The largest box of the game's aspect that fits the window, centred.
export function fitBox(windowWidth, windowHeight, aspect = 16 / 9) {
  if (windowWidth <= 0 || windowHeight <= 0) return {width: 0, height: 0};
  const width = Math.min(windowWidth, windowHeight * aspect);
  return {width: Math.floor(width), height: Math.floor(width / aspect)};
}
