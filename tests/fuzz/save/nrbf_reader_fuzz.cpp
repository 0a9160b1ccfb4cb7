// libFuzzer target for the save-file reader. Whatever the bytes, the reader answers
// without a bad read (the sanitizers watch), an error points inside the input, and a
// file that reads writes back to bytes that read as the same state.
//   build/fuzz/tests/fuzz/save/nrbf_reader_fuzz -max_total_time=300 CORPUS_DIR tests/fuzz/save/corpus
#include <cstddef>
#include <cstdint>

#include "state/savefile/nrbf_reader.h"
#include "state/savefile/nrbf_writer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const save::ReadResult r = save::readSaveFile({data, size});
    if (!r.ok()) {
        if (r.error->offset > size || r.error->message.empty()) __builtin_trap();
        return 0;
    }
    const save::ReadResult again = save::readSaveFile(save::writeSaveFile(r.data));
    if (!again.ok() || !(again.data == r.data)) __builtin_trap();
    return 0;
}
