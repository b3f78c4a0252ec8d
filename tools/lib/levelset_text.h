// The level-set text form: a readable source for level set data files,
// compiled to the data file's bytes and decompiled back. The format is
// described in docs/levelset-text.md.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace mv {

// Compiles the text of a level set. On failure returns 0 and sets error to
// one line "NAME:LINE: message" (NAME is the name given for messages).
int compilelevelset(const std::string& text, const std::string& name, std::vector<uint8_t>& out,
                    std::string& error);

// Turns a data file's bytes back into text that compiles to exactly the
// same bytes. Returns 0 with error set when the bytes have no valid header.
int decompilelevelset(const std::vector<uint8_t>& data, std::string& out, std::string& error);

// Compiles text straight to a data file (the usual way tests make fixtures).
int writelevelset(const std::string& text, const std::string& outpath, std::string& error);

// File wrappers used by the tool: read, convert, write.
int compilelevelsetfile(const std::string& inpath, const std::string& outpath,
                        std::string& error);
int decompilelevelsetfile(const std::string& inpath, const std::string& outpath,
                          std::string& error);

// The name of a file tile code as the text form writes it ("Wall",
// "Bug_North", ...); codes without a name are written "0xNN".
std::string tilecodename(int code);
// The code for a name or "0xNN" (names match without regard to case); -1 if unknown.
int tilecodefromname(const std::string& name);

// The run-length coding the compiler writes for one 1024-cell layer.
std::vector<uint8_t> encodelayer(const uint8_t* cells);

} // namespace mv
