// The shop and the levels must agree on the characters: every level's characters parent holds
// one child per character of the shop, in the shop's order, each named as the shop's model of
// that character, so that the index the shop stores picks the same figure in every level.
#pragma once

#include <vector>

#include "platform/content/ContentFault.h"

namespace tt {

class ContentLibrary;
class Engine;

/// The disagreements between "ShopScene" and the levels "MainLevel" plays, one fault each;
/// none when either scene does not build (its own faults say why).
std::vector<ContentFault> CheckCharactersAgree(ContentLibrary& library, Engine& engine);

}  // namespace tt
