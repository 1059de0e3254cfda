#pragma once
// objResultado, objResultadoF, objResultadosC, objResultadosRitmica: the screen after an attempt. It
// stores the attempt's points as the level score, creates the screen's three buttons and shows the
// name, the level, the points, the missed count and the total score.
#include "runtime/instance.h"
#include "shell/series.h"

namespace velmo::results {

class ResultsScreen : public rt::Instance {
 public:
  static constexpr double kButtonY = 460;
  static constexpr double kRhythmCap = 40;

  explicit ResultsScreen(const SeriesRow& s) : series_(s) {}
  double resto = 0;  // contador - marcador

  void on_create() override;
  void on_step() override;
  void on_draw() override;

 private:
  void create_buttons();
  void store_level_score();
  bool rhythm() const { return series_.series == Series::Rhythm; }
  // A lesson ends at 40 counted symbols; a level one count past its points tier.
  double missed() const { return rhythm() ? resto : resto - 1; }
  double level() const;
  void draw_name(double dx, double dy);
  void draw_rows(double dx, double dy);

  const SeriesRow& series_;
};

// objFondoResultado: the picture behind the rows, a celebration after a pass and a cheer to try again
// after a fail.
class ResultsBackdrop : public rt::Instance {
 public:
  static constexpr int kDepth = 1000;
  void on_create() override;
};

}  // namespace velmo::results
