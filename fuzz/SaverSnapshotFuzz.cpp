// "saver-state.json", as the screen saver reads it.
#include "FuzzInput.h"

#include "Shared/SaverSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto snapshot = SaverSnapshot::decode(fuzzInput(data, size));
    if (!snapshot)
        return 0;
    FUZZ_CHECK(SaverSnapshot::decode(snapshot->encode()) == snapshot);
    return 0;
}
