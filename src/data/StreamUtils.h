// The variable-length unsigned integer and the length-prefixed string that every stored format uses.
#pragma once

#include <cstdint>
#include <string>

#include "platform/Streams.h"

namespace qw {

// Reads 7-bit groups, most significant first, until a byte with bit 7 clear; the value wraps modulo 2^32.
uint32_t ReadVarUInt(TStream& stream);
// Writes the fewest groups (1 to 5) that hold value; with withLength, first a byte with the group count.
void WriteVarUInt(TStream& stream, uint32_t value, bool withLength = false);
// Number of groups WriteVarUInt uses for value.
int VarUIntSize(uint32_t value);

// A byte count as a variable-length integer, then the bytes. The count is checked against the bytes
// left before the string is sized.
void ReadVarString(TStream& stream, std::string& text);
void WriteVarString(TStream& stream, const std::string& text);

// The kinds of game file that are read whole into memory.
enum TGameFileKind : uint8_t { gfDataBase, gfMap, gfMapTree, gfPicture, gfSave };

// The largest file of a kind that its reader takes: far above any real one, so that only a broken or
// hostile file meets it. Open such files as TFileStream(path, GameFileCeiling(kind)), which refuses a
// larger file (EFileTooLarge, a stream read error) before reading it.
int64_t GameFileCeiling(TGameFileKind kind);

}  // namespace qw
