#pragma once
// The name table of the shared state: every global's name to its field, for the save file and the
// automation interface.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "runtime/game.h"
#include "shell/state.h"

namespace velmo {

// Numbers take a real. `Nombre` takes a list of at most ten strings (missing slots become ""); a
// plain string or a longer list is refused, so the name always keeps its ten slots.
class SharedStateTable : public rt::StateTable {
 public:
  explicit SharedStateTable(SharedState& s);

  std::optional<rt::Value> get(const std::string& name) const override;
  bool set(const std::string& name, const rt::Value& v) override;

  // Every name: first the globals with a default, in the order they are set, then the fifteen without.
  const std::vector<std::string>& names() const { return names_; }
  int defaulted_count() const { return defaulted_; }
  // The real field of a numeric global; null for `Nombre` and unknown names.
  double* real(const std::string& name) const;

 private:
  void add(const std::string& name, double& field);
  template <std::size_t N>
  void add_family(const std::string& prefix, std::array<double, N>& members);  // prefix1..prefix(N-1)

  SharedState& s_;
  std::vector<std::string> names_;
  std::map<std::string, double*> reals_;
  int defaulted_ = 0;
};

}  // namespace velmo
