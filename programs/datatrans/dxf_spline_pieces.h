#pragma once

#include <array>
#include <cstddef>
#include <vector>

// A B-spline as other programs describe it, by its degree, control points, knots and, where it
// is rational, a weight for each control point, as a chain of cubic Bezier pieces, the curve the
// program draws: a span of degree 3 or less that is not rational is its piece exactly, another
// span as many pieces as keep within the tolerance of it. A piece is halved at most
// `deepestHalving` times, and not once the chain holds `mostPieces`: what a hostile file asks for
// stays bounded by its size. The chain holds the four control points of the first piece and then
// three more for each further one. It is empty where the knots do not describe the curve: not as
// many as the control points and the degree and one more, smaller than the one before, not
// finite, or with no span between the degree's knot and the one after the last control point's;
// and for a degree below 1 or above `highestDegree`, and weights that are not one for each
// control point, or not finite and positive. No weights is a weight of 1 each.
inline constexpr int highestDegree = 15;
inline constexpr int deepestHalving = 8;
inline constexpr std::size_t mostPieces = 10000;

std::vector<std::array<double, 2>> cubicPieces(int degree,
                                               const std::vector<std::array<double, 2>> &controls,
                                               const std::vector<double> &weights,
                                               const std::vector<double> &knots, double tolerance);

// The points of a polyline along a chain of cubic Bezier pieces, its lines within the tolerance
// of the curve: the chain's start, then the end of each line, none of no length. A piece is halved
// at most twice `deepestHalving` times, and not once the polyline holds `mostLines` points.
inline constexpr std::size_t mostLines = 16384;
std::vector<std::array<double, 2>> polylineAlong(const std::vector<std::array<double, 2>> &chain,
                                                 double tolerance);
