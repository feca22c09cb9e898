#include "core/data/PrintableExcerpt.h"

#include "core/data/PrintableText.h"

namespace Core::Data
{

std::string PrintableExcerpt(std::string_view text, std::size_t maxBytes)
{
    if (text.size() <= maxBytes) return PrintableText(text);
    std::size_t cut = maxBytes;
    // Back up over continuation bytes so that no character is split.
    while (cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80)
        --cut;
    return PrintableText(text.substr(0, cut)) + "... (cut: " + std::to_string(text.size()) + " bytes in all)";
}

} // namespace Core::Data
