// libHaru's error callback.
#include "boundary/haru_error_state.h"

namespace w2forms {

void OnHaruError(HPDF_STATUS errorNo, HPDF_STATUS detailNo, void* userData) noexcept {
  if (userData == nullptr) return;
  auto* state = static_cast<HaruErrorState*>(userData);
  state->errorNo = static_cast<uint32_t>(errorNo);
  state->detailNo = static_cast<uint32_t>(detailNo);
}

}  // namespace w2forms
