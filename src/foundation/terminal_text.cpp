#include "foundation/terminal_text.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <cstring>
#include <optional>

#include <iconv.h>
#include <langinfo.h>
#include <locale.h>

namespace {

// The name of the locale that decides the encoding: LC_ALL, else LC_CTYPE, else LANG.
std::string localeName()
{
    for (const char *variable : {"LC_ALL", "LC_CTYPE", "LANG"})
        if (const char *name = std::getenv(variable); name && *name)
            return name;
    return "C";
}

// Whether the locale of the environment encodes in UTF-8; the process's own locale stays "C". A
// locale that this machine does not have is judged by its name.
bool localeIsUtf8()
{
    const locale_t environment = newlocale(LC_CTYPE_MASK, "", locale_t{});
    if (environment == locale_t{}) {
        std::string name = localeName();
        std::transform(name.begin(), name.end(), name.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
        return name.find("utf-8") != std::string::npos || name.find("utf8") != std::string::npos;
    }
    const bool utf8 = std::strcmp(nl_langinfo_l(CODESET, environment), "UTF-8") == 0;
    freelocale(environment);
    return utf8;
}

// The text from the encoding into UTF-8; nothing when it is not a text of that encoding.
std::optional<std::string> inUtf8(std::string_view text, const char *encoding)
{
    const iconv_t converter = iconv_open("UTF-8", encoding);
    if (converter == iconv_t(-1))
        return std::nullopt;
    std::string in(text);
    std::string out(4 * in.size(), '\0');
    char *from = in.data();
    char *to = out.data();
    std::size_t left = in.size();
    std::size_t room = out.size();
    const bool whole = iconv(converter, &from, &left, &to, &room) != std::size_t(-1);
    iconv_close(converter);
    if (!whole)
        return std::nullopt;
    out.resize(out.size() - room);
    return out;
}

} // namespace

std::string terminalText(std::string_view text)
{
    const bool ascii = std::all_of(text.begin(), text.end(),
                                   [](char c) { return static_cast<unsigned char>(c) < 0x80; });
    if (ascii || !localeIsUtf8() || inUtf8(text, "UTF-8"))
        return std::string(text);
    return inUtf8(text, "WINDOWS-1252").value_or(std::string(text));
}
