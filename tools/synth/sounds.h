// The game's sounds, one render function each. Every function is deterministic: its noise
// comes from fixed seeds, so two runs give the same samples.
#pragma once

#include "dsp.h"

namespace synth {

Buffer renderMusicLoop();      // calm music, 2 min 14 s; its last sample runs on into its first
Buffer renderVictoryJingle();  // short rising jingle for the end of the game
Buffer renderRoomChange();     // soft whoosh with two footsteps
Buffer renderUiClick();        // crisp button click
Buffer renderPieceTick();      // soft wooden tick of a puzzle piece
Buffer renderSlide();          // a piece sliding into its new place
Buffer renderWrongBuzz();      // two soft low knocks of a refused move
Buffer renderDoorOpen();       // latch click, hinge creak, settling bump
Buffer renderThud();           // object hitting its target
Buffer renderPickUp();         // bright rising chime
Buffer renderSolvedChime();    // a puzzle solved: soft major arpeggio, bells
Buffer renderPoof();           // used object vanishing
Buffer renderZoomIn();         // a close-up opening: short rising swish and a soft glassy tick

}  // namespace synth
