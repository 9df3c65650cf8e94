// A command file of "widget-commands", as any program of the user may drop it.
#include "FuzzInput.h"

#include "Shared/WidgetCommand.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const auto command = WidgetCommand::decode(fuzzInput(data, size));
    if (!command)
        return 0;
    // what is read is written back the same
    FUZZ_CHECK(WidgetCommand::decode(command->encode()) == command);
    if (command->value)
        (void)WidgetCommand::decimalInteger(*command->value);
    (void)command->fileName();
    return 0;
}
