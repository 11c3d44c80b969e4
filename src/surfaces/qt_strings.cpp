/*
 * Converts texts between Windows-1252 and Qt character by character.
 */
#include "surfaces/qt_strings.h"

#include "settings/cp1252.h"

#include <QList>

#include <string>

QString fromCp1252(const char *text)
{
    QString result;
    for (const char *c = text; c && *c; ++c)
        result.append(QChar(cp1252Character(static_cast<unsigned char>(*c))));
    return result;
}

C_string toCp1252(const QString &text)
{
    std::string bytes;
    // UCS-4 joins surrogate pairs, so such a character gives one byte, not two.
    for (uint character : text.toUcs4())
        bytes.push_back(cp1252Byte(character));
    return C_string(bytes.c_str());
}

bool fitsCp1252(const QString &text)
{
    // A zero would end the C string in toCp1252 early.
    for (uint character : text.toUcs4())
        if (character == 0 || !hasCp1252Byte(character))
            return false;
    return true;
}
