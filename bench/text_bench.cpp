// Drawing 20 000 texts of 20 characters each in the stroke font DIN1 on the canvas, 1920 x 1080
// pixels, the whole sheet A0 (1189 x 841) in view: the device's part alone, and the redraw of a
// drawing holding them as text elements.

#include "bench_drawing.h"

#include "annotation/stroke_font.h"
#include "annotation/text.h"
#include "foundation/geometry_records.h"
#include "surfaces/canvas.h"

#include <benchmark/benchmark.h>

#include <vector>

namespace {

constexpr int textCount = 20000;

// Texts 2.5 high in rows across the sheet, each a different string of 20 characters.
std::vector<C_text_params> textsOnTheSheet()
{
    std::vector<C_text_params> texts(textCount);
    for (int i = 0; i < textCount; ++i) {
        C_text_params &text = texts[size_t(i)];
        text.position = C_point(10 + (i % 25) * 46.0, 10 + (i / 25) * 1.025);
        text.font = "DIN1";
        const std::string characters = "Welle " + std::to_string(100000 + i) + " Ra 3.2 mm";
        text.text = characters.substr(0, 20).c_str();
        text.countLines();
    }
    return texts;
}

void BM_DrawTexts(benchmark::State &state)
{
    installStrokeFonts();
    const std::vector<C_text_params> texts = textsOnTheSheet();
    C_canvas canvas(nullptr, 0, 0, 1920, 1080);
    canvas.setWindow(C_box(0, 0, 1189, 841), 1);
    const C_pen_record pen{7, 0, 1, 1};
    // The fonts are loaded on first use, before the clock runs.
    canvas.text(texts[0], pen, 0);
    for (auto _ : state) {
        for (const C_text_params &text : texts)
            canvas.text(text, pen, 0);
        canvas.flush();
    }
    state.SetItemsProcessed(state.iterations() * textCount);
}

void BM_RedrawTextElements(benchmark::State &state)
{
    installStrokeFonts();
    C_current_drawing drawing;
    const C_attributes attributes{7, 0, 1, 1, 1.0};
    for (const C_text_params &text : textsOnTheSheet())
        drawing.database.add(new C_text(attributes, text));
    C_canvas canvas(nullptr, 0, 0, 1920, 1080);
    canvas.setWindow(C_box(0, 0, 1189, 841), 1);
    const C_box shown = canvas.getWindow();
    drawing.database.redrawRegion(&canvas, shown);
    for (auto _ : state) {
        canvas.clear();
        drawing.database.redrawRegion(&canvas, shown);
    }
    state.SetItemsProcessed(state.iterations() * textCount);
}

} // namespace

BENCHMARK(BM_DrawTexts)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RedrawTextElements)->Unit(benchmark::kMillisecond);
