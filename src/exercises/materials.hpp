#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>

namespace quendravo {

// A conductor a bar can be made of: its Italian name as the page shows it, its
// resistivity in ohm metres as it is typed, and that text's single value,
// which reads back from the text through the program's number reader.
struct Material {
    std::string_view name;
    std::string_view resistivityText;
    float resistivity;
};

// One list for the laboratory and the exercises, in order of resistivity.
inline constexpr std::array kMaterials{
    Material{.name = "argento", .resistivityText = "1.59e-8", .resistivity = 1.59e-8F},
    Material{.name = "rame", .resistivityText = "1.7e-8", .resistivity = 1.7e-8F},
    Material{.name = "oro", .resistivityText = "2.44e-8", .resistivity = 2.44e-8F},
    Material{.name = "alluminio", .resistivityText = "2.65e-8", .resistivity = 2.65e-8F},
    Material{.name = "tungsteno", .resistivityText = "5.6e-8", .resistivity = 5.6e-8F},
    Material{.name = "ferro", .resistivityText = "9.7e-8", .resistivity = 9.7e-8F},
    Material{.name = "costantana", .resistivityText = "4.9e-7", .resistivity = 4.9e-7F},
    Material{.name = "nicromo", .resistivityText = "1.1e-6", .resistivity = 1.1e-6F},
    Material{.name = "grafite", .resistivityText = "3.5e-5", .resistivity = 3.5e-5F},
};

// The index of the material of that name, as a link may give it.
constexpr std::optional<std::size_t> materialNamed(const std::string_view name) {
    for (std::size_t i = 0; i < kMaterials.size(); ++i) {
        if (kMaterials.at(i).name == name) {
            return i;
        }
    }
    return std::nullopt;
}

}  // namespace quendravo
