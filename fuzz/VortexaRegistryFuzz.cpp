// Vortexa's language registry under arbitrary bytes: the slot loaded first
// is one of the ten, and every caption and file name is valid UTF-8.

#include "Language.h"

#include "CodePage.h"
#include "TextFile.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    core::TextReader reader =
        core::TextReader::fromBytes(std::string(reinterpret_cast<const char*>(data), size));
    const vortexa::LanguageRegistry registry = vortexa::readLanguageRegistry(reader);
    if (registry.firstSlot < 0 || registry.firstSlot > vortexa::LanguageSlotCount)
        std::abort();
    for (const vortexa::LanguageSlot& slot : registry.languages)
        if (!core::isValidUtf8(slot.caption) || !core::isValidUtf8(slot.file))
            std::abort();
    return 0;
}
