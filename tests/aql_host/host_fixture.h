#pragma once

#include "annotation/annotation_classes.h"
#include "annotation/hatch.h"
#include "annotation/text.h"
#include "aql/messages.h"
#include "aql/system.h"
#include "aql/values.h"
#include "aql_host/host_points.h"
#include "aql_host/host_runner.h"
#include "aql_host/host_state.h"
#include "database/group.h"
#include "database/plane.h"
#include "elements/arc.h"
#include "elements/axis_circle.h"
#include "elements/axis_ellipse.h"
#include "elements/ellipse.h"
#include "elements/line.h"
#include "elements/point_marker.h"
#include "elements/spline.h"
#include "support/temp_installation.h"
#include "support/test_drawing.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <numbers>
#include <regex>
#include <string>
#include <vector>

// A host program run against a fresh drawing, with the host's process-wide state started anew
// and given back. The numbers of the errors the interpreter reported and those of the host
// functions' reports are collected in order; what the program writes to its file "out" is read
// back.
class HostProgramTest : public TempInstallation, public C_test_drawing
{
protected:
    void SetUp() override
    {
        TempInstallation::SetUp();
        std::filesystem::create_directories(root / "scratch");
        // The messages of opening and saving drawings.
        std::filesystem::copy_file(std::filesystem::path(TOLVIX_TEST_LIB) / "messages_qt",
                                   root / "lib" / "messages_qt");
        newDrawing();
        registerAnnotationElements();
        startHostAnew();
        errors().clear();
        previousHook = aql_set_message_hook(collectError);
    }
    void TearDown() override
    {
        aql_set_message_hook(previousHook);
        startHostAnew();
        hostState().reportSink = nullptr;
        closeDrawing();
        TempInstallation::TearDown();
    }

    // The host state as at the start of the process, its reports collected; the reports of
    // before are forgotten.
    static void startHostAnew()
    {
        resetHostState();
        reports().clear();
        hostState().reportSink = [](const C_host_report &report) {
            reports().push_back(report.number);
        };
        resetWorldState();
        DTFreePointTable();
        aql_forget_messages();
    }

    static std::vector<int> &errors()
    {
        static std::vector<int> numbers;
        return numbers;
    }

    static std::vector<int> &reports()
    {
        static std::vector<int> numbers;
        return numbers;
    }

    static void collectError(std::string_view text)
    {
        static const std::regex number("aql error ([0-9]+)");
        std::cmatch match;
        const std::string line(text);
        if (std::regex_search(line.c_str(), match, number))
            errors().push_back(std::stoi(match[1]));
    }

    // Writes the program (a file statement to "out" first) and runs it on the drawing's root
    // group; answers the return code.
    int run(const std::string &text, const C_host_run_options &options = {})
    {
        const std::string program = (root / "program.aql").string();
        std::ofstream(program, std::ios::binary)
            << "file \"" << (root / "scratch" / "out").string() << "\"\n" << text << "\n";
        aql_value arguments;
        arguments.set_group();
        return runHostProgram(program.c_str(), arguments, *database->getRootGroup(), options);
    }

    std::string output() const
    {
        std::ifstream in(root / "scratch" / "out", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    // The members of the drawing, oldest first.
    std::vector<C_geometric *> elements() const
    {
        std::vector<C_geometric *> members;
        C_group_iterator it(database->getRootGroup());
        while (C_geometric *member = it.next())
            members.push_back(member);
        return members;
    }

    // The members of the drawing of the class, oldest first.
    template <typename T_element> std::vector<T_element *> elementsOf() const
    {
        std::vector<T_element *> found;
        for (C_geometric *e : elements())
            if (auto *element = dynamic_cast<T_element *>(e))
                found.push_back(element);
        return found;
    }

    static int memberCount(const C_group *group)
    {
        int count = 0;
        C_group_iterator it(group);
        while (it.next())
            ++count;
        return count;
    }

    // Six decimals at most, and no negative zero.
    static double rounded(double x) { return std::round(x * 1e6) / 1e6 + 0.0; }
    // A start angle; one a rounding away from 0 or a full turn is 0, however the centre that
    // the element computed from its points came out.
    static double startAngle(double a)
    {
        return std::abs(std::remainder(a, 2 * std::numbers::pi)) < 1e-9 ? 0.0 : a;
    }

    // The kind and geometry of an element in a line of text.
    static std::string shape(C_geometric *e)
    {
        char text[300] = "?";
        if (auto *line = dynamic_cast<CLINE *>(e)) {
            const C_line_geometry &g = line->getGeometry();
            std::snprintf(text, sizeof text, "line %g %g %g %g", g.p1.x, g.p1.y, g.p2.x, g.p2.y);
        } else if (auto *marker = dynamic_cast<C_point_marker *>(e)) {
            C_point at;
            marker->significantPoint(at);
            std::snprintf(text, sizeof text, "point %g %g", at.x, at.y);
        } else if (auto *arc = dynamic_cast<CARC *>(e)) {
            const C_arc_geometry &g = arc->getGeometry();
            std::snprintf(text, sizeof text, "%s %g %g r %g from %.4g over %.4g",
                          dynamic_cast<C_axis_circle *>(e) ? "axis circle" : "arc", g.cp.x,
                          g.cp.y, g.rad, startAngle(g.start), g.span);
        } else if (auto *ellipse = dynamic_cast<CELLIPSE *>(e)) {
            const C_ellipse_geometry &g = ellipse->getGeometry();
            std::snprintf(text, sizeof text, "%s %g %g a %g b %g at %.4g from %.4g over %.4g",
                          dynamic_cast<C_axis_ellipse *>(e) ? "axis ellipse" : "ellipse", g.cp.x,
                          g.cp.y, g.a, g.b, g.ang, startAngle(g.start), g.span);
        } else if (auto *spline = dynamic_cast<C_spline *>(e)) {
            const int n = spline->segmentCount();
            std::snprintf(text, sizeof text, "%s spline of %d from %g %g to %g %g",
                          spline->isClosed() ? "closed" : "open", n, spline->controlPoint(0).x,
                          spline->controlPoint(0).y, spline->controlPoint(n).x,
                          spline->controlPoint(n).y);
        } else if (auto *label = dynamic_cast<C_text *>(e)) {
            const C_text_params &p = label->getParams();
            std::snprintf(text, sizeof text, "text %.4g %.4g h %.4g \"%s\" font %s",
                          rounded(p.position.x), rounded(p.position.y), double(p.height),
                          p.text.c_str(), p.font.c_str());
        } else if (auto *hatch = dynamic_cast<C_hatch *>(e)) {
            std::snprintf(text, sizeof text, "%s of %d",
                          hatch->isColourArea() ? "colour area" : "hatch", memberCount(hatch));
        } else if (auto *plane = dynamic_cast<C_plane *>(e)) {
            std::snprintf(text, sizeof text, "plane of %d colour %d", memberCount(plane),
                          plane->getFillColor());
        } else if (auto *group = dynamic_cast<C_group *>(e)) {
            std::snprintf(text, sizeof text, "group of %d", memberCount(group));
        }
        return text;
    }

    // Layer, pen, colour byte, line type and element scale.
    static std::string look(C_geometric *e)
    {
        auto *attributed = dynamic_cast<C_attr_geometric *>(e);
        if (!attributed)
            return "-";
        const C_attributes a = attributed->getAttributes();
        char text[100];
        std::snprintf(text, sizeof text, "layer %d pen %d colour %d type %d scale %g", a.layer,
                      a.pen, a.colour, a.lineType, a.scale);
        return text;
    }

    std::vector<std::string> shapes() const
    {
        std::vector<std::string> rows;
        for (C_geometric *e : elements())
            rows.push_back(shape(e));
        return rows;
    }

private:
    aql_message_hook previousHook = nullptr;
};
