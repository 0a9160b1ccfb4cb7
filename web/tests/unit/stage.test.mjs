// The host page fits the game's 16:9 box into the window, and its stage around it.
import assert from 'node:assert/strict';
import {test} from 'node:test';

import {fitBox, stageBox} from '../../page/host.mjs';

test('the largest 16:9 box inside the window', () => {
  const cases = [
    [[1280, 720], {width: 1280, height: 720}],
    [[1920, 1080], {width: 1920, height: 1080}],
    [[1000, 1000], {width: 1000, height: 562}],  // tall: width decides
    [[2000, 720], {width: 1280, height: 720}],   // wide: height decides
    [[0, 720], {width: 0, height: 0}],
  ];
  for (const [[w, h], box] of cases) assert.deepEqual(fitBox(w, h), box, `${w}x${h}`);
});

// Past 16:9 the stage reaches the window's edges, where the game draws the surround; the
// picture inside it keeps the box fitBox gives (its height on a wide screen, its width on a
// taller one), so it stays where it was. Held upright, the stage stays the picture's.
test('the stage: the picture\'s box, widened to the window beside it', () => {
  const cases = [
    [[1280, 720], {width: 1280, height: 720}],
    [[844, 390], {width: 844, height: 390}],     // a 19.5:9 phone: the picture's height
    [[2000, 720], {width: 2000, height: 720}],
    [[1500, 600], {width: 1500, height: 600}],
    [[1024, 768], {width: 1024, height: 768}],   // 4:3 landscape: the picture's width
    [[390, 844], {width: 390, height: 219}],     // upright: the "Turn your phone" bar below
    [[0, 720], {width: 0, height: 0}],
  ];
  for (const [[w, h], box] of cases) {
    assert.deepEqual(stageBox(w, h), box, `${w}x${h}`);
    const picture = fitBox(w, h);
    if (box.width !== picture.width || box.height !== picture.height)
      assert.deepEqual(fitBox(box.width, box.height), picture, `${w}x${h}: the picture inside keeps its box`);
  }
});
