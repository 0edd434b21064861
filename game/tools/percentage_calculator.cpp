// PercentageCalculator: measuring coverage and ending the painting.
#include "game/tools/percentage_calculator.h"

namespace glam {
PercentageCalculator::PercentageCalculator(const PercentageCalculator& other)
    : Behaviour(other),
      maxCount(other.maxCount),
      dotMeshRenderer(other.dotMeshRenderer),
      dotWhiteMat(other.dotWhiteMat),
      dotGreenMat(other.dotGreenMat),
      changeCounter(other.changeCounter) {}
float PercentageCalculator::Ratio() const {
  return 0;
}
void PercentageCalculator::RemapReferences(const gs::CloneMap&) {}
void PercentageCalculator::OnEnable() {}
void PercentageCalculator::Update() {}
void PercentageCalculator::End(float) {}
}  // namespace glam
