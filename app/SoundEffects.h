#pragma once

// Plays `sound` once as an effect, as a tap, a pick or a voice line does; a
// null sound (a table row without a line) plays nothing.
void playEffectOnce(const char* sound);
