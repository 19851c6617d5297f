#pragma once

// The voice lines that picking a worn item plays, as data: each kind of item
// has one line for each pair of item numbers (1 and 2, 3 and 4, ... 15 and
// 16), the rows of its table.
enum class Voice { None, Cool, Awesome, Love, Pretty, Haircut, Gorgeous };

inline constexpr int kVoiceRows = 8;
using VoiceTable = Voice[kVoiceRows];

// The sound of item `number` in `table`; null for a number outside 1 to 16
// or a row without a line.
const char* voiceLineFor(const VoiceTable& table, int number);
