// Writes the seed corpus of the fuzz targets into a folder: a bank chunk and a program chunk of
// a fresh plug-in, small and big-endian program files, and the factory bank's first programs.
// Usage: z8fuzzseeds <folder>
#include <cstdio>
#include <string>
#include <vector>

#include "core/imemoryfile.h"
#include "core/tbase.h"
#include "fuzz_support.h"
#include "plugin/file_header.h"
#include "plugin/program_set.h"

namespace {

void Save(const std::string& path, const void* data, size_t size, unsigned char last) {
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return;
  std::fwrite(data, 1, size, f);
  std::fputc(last, f);  // the targets read their form from the last byte
  std::fclose(f);
}

std::vector<uint8_t> ProgramSetBytes(Z8& z8, int32_t count, bool inChunk) {
  EPtr<IFileName> name;
  EPtr<IMemoryFile> stream;
  stream->OpenWrite(name.Get());
  WriteFileHeader(*stream.Get());
  WriteProgramSet(*stream.Get(), z8.programs, count, inChunk);
  void* block = nullptr;
  uint32_t size = 0;
  stream->GetFileName()->GetMemory(block, size);
  const uint8_t* bytes = static_cast<const uint8_t*>(block);
  return std::vector<uint8_t>(bytes, bytes + size);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) return 2;
  const std::string folder = argv[1];
  Z8& z8 = FuzzPlugin();
  for (bool preset : {false, true}) {
    void* data = nullptr;
    const int32_t size = z8.getChunk(&data, preset);
    if (size > 0) {
      Save(folder + (preset ? "/chunk_program.bin" : "/chunk_bank.bin"), data,
           static_cast<size_t>(size), preset ? 1 : 0);
    }
  }
  for (int32_t count : {1, 8}) {
    for (bool inChunk : {false, true}) {
      const std::vector<uint8_t> bytes = ProgramSetBytes(z8, count, inChunk);
      Save(folder + "/set_" + std::to_string(count) + (inChunk ? "_chunk.bin" : "_file.bin"),
           bytes.data(), bytes.size(), inChunk ? 1 : 0);
    }
  }
  return 0;
}
