// "widget.json", as the widget reads it.
#include "FuzzInput.h"

#include "Shared/WidgetSnapshot.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto snapshot = WidgetSnapshot::decode(fuzzInput(data, size));
    if (!snapshot)
        return 0;
    // Compares optionals, so a snapshot that no longer decodes once encoded fails just like a
    // changed field.
    FUZZ_CHECK(WidgetSnapshot::decode(snapshot->encode()) == snapshot);
    return 0;
}
