#include "app/desktop/PropModel.hpp"

#include <algorithm>

#include <glm/ext/matrix_transform.hpp>
#include <glm/trigonometric.hpp>

namespace bw {

namespace {

using Shape = HumanoidFigure::Shape;

Color Shade(const Color& c, float f) {
    return {std::min(1.0f, c.r * f), std::min(1.0f, c.g * f), std::min(1.0f, c.b * f), c.a};
}

glm::mat4 Place(const glm::mat4& frame, glm::vec3 at, glm::vec3 scale) {
    return glm::scale(glm::translate(frame, at), scale);
}

}  // namespace

void PropModel::Build(const std::string& model, float size, const Color& color,
                      std::vector<HumanoidFigure::Piece>& out) {
    if (model == "coin") {
        // The cylinder's axis turned from y to z: the coin's faces look along ±Z.
        const glm::mat4 upright = glm::rotate(glm::mat4(1.0f), glm::radians(90.0f), glm::vec3(1, 0, 0));
        out.push_back(
            {Shape::Cylinder, 1, Place(upright, {0, 0, 0}, {size, 0.14f * size, size}), Shade(color, 0.8f)});
        // The raised face inside the rim, brighter.
        out.push_back({Shape::Cylinder, 1,
                       Place(upright, {0, 0, 0}, {0.78f * size, 0.2f * size, 0.78f * size}),
                       Shade(color, 1.15f)});
        return;
    }
    if (model == "key") {
        // Lying along x, tilted back 40 degrees about it.
        const glm::mat4 frame = glm::rotate(glm::mat4(1.0f), glm::radians(-40.0f), glm::vec3(1, 0, 0));
        const float bow = 0.42f * size;
        const float x0 = -0.5f * size + bow * 0.5f;
        // The bow: a ring (a disc with a dark eye), then the shank and two teeth of the bit.
        out.push_back(
            {Shape::Cylinder, 1,
             Place(glm::rotate(glm::translate(frame, {x0, 0, 0}), glm::radians(90.0f), glm::vec3(1, 0, 0)),
                   {0, 0, 0}, {bow, 0.14f * size, bow}),
             color});
        out.push_back(
            {Shape::Cylinder, 1,
             Place(glm::rotate(glm::translate(frame, {x0, 0, 0}), glm::radians(90.0f), glm::vec3(1, 0, 0)),
                   {0, 0, 0}, {0.45f * bow, 0.18f * size, 0.45f * bow}),
             Shade(color, 0.3f)});
        const float shankStart = x0 + bow * 0.45f, shankEnd = 0.5f * size;
        out.push_back({Shape::Box, 1,
                       Place(frame, {0.5f * (shankStart + shankEnd), 0, 0},
                             {shankEnd - shankStart, 0.12f * size, 0.1f * size}),
                       color});
        // The bit: one tooth below the shank's end.
        out.push_back({Shape::Box, 1,
                       Place(frame, {shankEnd - 0.1f * size, -0.1f * size, 0},
                             {0.2f * size, 0.16f * size, 0.1f * size}),
                       color});
        return;
    }
}

}  // namespace bw
