/*
 * Fills a C_raster_config from the text of a configuration file. readRasterConfig cuts the text
 * into lines, and readLine splits each with wordsOf and chooses a case by its first word. Lines
 * apply in order over what config already holds, so a later line for the same field wins and an
 * untouched field keeps its value.
 */
#include "exchange/raster_config.h"

#include "foundation/strings.h"

#include <cstring>

namespace {

bool isBlank(char c)
{
    return c == ' ' || c == '\t';
}

// The pen number of a "pen" or "pensize" line; 0 when the word holds none.
int penNumber(const std::string &word)
{
    return strtolInt(word.c_str(), 10);
}

bool isSizeKey(const std::string &key)
{
    return key == "-t" || key == "-w" || key == "-d";
}

void readLine(const std::string &line, const char *formatWord, T_raster_reading reading,
              C_raster_config &config)
{
    const std::vector<std::string> words = wordsOf(line);
    // A blank line has no words, and words[0] below needs one.
    if (words.empty())
        return;
    const std::string &key = words[0];
    if (isSizeKey(key)) {
        config.sizeOption = line;
    } else if (key == "-S" && words.size() > 1) {
        const int n = strtolInt(words[1].c_str(), 10);
        if (std::strcmp(formatWord, "tiff") == 0 && n >= 1 && n <= 4)
            config.tiffOption = line;
    } else if (key == "pen_set" && reading == T_raster_reading::drawing && words.size() > 1) {
        if (words[1] == "old")
            config.penSetOld = true;
    } else if (key == "pen" && words.size() > 4) {
        // In a drawing reading, "pen w 3 w 12" sets penTable[2] to 12 and colourString[2] to '1';
        // a paste group takes the colour only.
        const int n = penNumber(words[2]);
        if (n >= 1 && n <= 32 && reading == T_raster_reading::drawing)
            config.penTable[n - 1] = strtolInt(words[4].c_str(), 10);
        if (n >= 1 && n <= 8)
            config.colourString[n - 1] = words[4][0];
    } else if (key == "pensize" && words.size() > 4) {
        const int n = penNumber(words[2]);
        if (n >= 1 && n <= 8)
            config.sizeString[n - 1] = words[4][0];
    }
}

} // namespace

std::vector<std::string> wordsOf(const std::string &text)
{
    std::vector<std::string> words;
    size_t at = 0;
    while (at < text.size()) {
        while (at < text.size() && isBlank(text[at]))
            ++at;
        const size_t start = at;
        while (at < text.size() && !isBlank(text[at]))
            ++at;
        // Blanks at the end of the text leave at equal to start, which must not add an empty word.
        if (at > start)
            words.push_back(text.substr(start, at - start));
    }
    return words;
}

void readRasterConfig(const std::string &text, const char *formatWord, T_raster_reading reading,
                      C_raster_config &config)
{
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos)
            end = text.size();
        std::string line = text.substr(start, end - start);
        // A '\r' is no blank to wordsOf: left on, it would make "old\r" differ from "old".
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        readLine(line, formatWord, reading, config);
        start = end + 1;
    }
}
