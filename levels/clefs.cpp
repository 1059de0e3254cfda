/*
 * Holds the constant table that makes one set of level code serve three clefs. The level
 * controller draws a number, looks up its flag and sample here, and raises that flag in the shared
 * state; the room builder reads the same record for the slots, glyph types and buttons to place.
 * The flag is what ties a drawn number to a staff position, because the two lists inside a record
 * are in different orders.
 */
#include "levels/clefs.h"

#include "levels/level_rules.h"

namespace velmo::levels {

namespace {

using enum Flag;
// Short forms for the staff rows below: N takes the clef's note_glyph type, L its ledger_glyph
// type.
constexpr GlyphKind N = GlyphKind::Note;
constexpr GlyphKind L = GlyphKind::Ledger;

// The records must stay in the order of the Series values, since clef() indexes by them. Within
// one, presentation goes by draw value and staff from the lowest position up, so a flag must
// appear once in each. Treble draw value 8 is presentation[7], flag D1 with "sndRe2", and the
// staff row with D1 is D5 in slot 8. Slot numbers need not follow the rows either: treble C4 is
// row 0 but slot 11. A flag left out of cleared_at_close must be one the clef does not present, or
// it would stay raised into the next window.
const std::array<Clef, 3> kClefs = {{
    {
        Series::Treble,
        "objClave",
        kAllFlags & ~bit(B1),  // the treble never shows B1
        kAllFlags & ~bit(B1),
        550,
        {{{A, "sndLa1"},
          {B, "sndSi"},
          {C, "sndDo2"},
          {D, "sndRe1"},
          {E, "sndMi1"},
          {F, "sndFa1"},
          {G, "sndSol1"},
          {D1, "sndRe2"},
          {E1, "sndMi2"},
          {F1, "sndFa2"},
          {C0, "sndDo1"},
          {G1, "sndSol2"},
          {A1, "sndLa2"}}},
        "objPentagrama",
        "objNota",
        "objNota2",
        {{{"C4", 11, 0, "Do0", C0, L, -10, "Do"},
          {"D4", 1, 0, "Re", D, N, -10, "Re"},
          {"E4", 2, 1, "Mi", E, N, -10, "Mi"},
          {"F4", 3, 0, "Fa", F, N, -10, "Fa"},
          {"G4", 4, 1, "Sol", G, N, -10, "Sol"},
          {"A4", 5, 0, "La", A, N, -10, "La"},
          {"B4", 6, 1, "Si", B, N, -10, "Si"},
          {"C5", 7, 0, "Do", C, N, -10, "Do"},
          {"D5", 8, 1, "Re1", D1, N, -10, "Re"},
          {"E5", 9, 0, "Mi1", E1, N, -10, "Mi"},
          {"F5", 10, 1, "Fa1", F1, N, -10, "Fa"},
          {"G5", 12, 0, "Sol1", G1, N, -10, "Sol"},
          {"A5", 13, 0, "La1", A1, L, -10, "La"}}},
        {"objDo", "objRe", "objMi", "objFa", "objSol", "objLa", "objSi"},
        "sprClaveSol",
    },
    {
        Series::Bass,
        "objClavedeFa",
        kAllFlags,
        kAllFlags & ~bit(D1),  // the bass never shows D1
        600,
        // E2 to B2 have samples of their own, C3 to B3 the octave below the treble's, C4 the treble's.
        {{{A, "sndLaF"},
          {B, "sndSi1"},
          {C, "sndDo1"},
          {D, "sndReGrave"},
          {E, "sndMiF"},
          {F, "sndFaF"},
          {G, "sndSolF"},
          {B1, "sndSiGrave"},
          {E1, "sndMiGrave"},
          {F1, "sndFaGrave"},
          {C0, "sndDoGrave"},
          {G1, "sndSolGrave"},
          {A1, "sndLaGrave"}}},
        "objPentagramaF",
        "objNotaF",
        "objNota2F",
        {{{"E2", 1, 0, "Mi", E, L, -20, "Mi"},
          {"F2", 2, 0, "Fa", F, N, -20, "Fa"},
          {"G2", 3, 1, "Sol", G, N, -20, "Sol"},
          {"A2", 4, 0, "La", A, N, -20, "La"},
          {"B2", 5, 1, "Si", B, N, -20, "Si"},
          {"C3", 6, 0, "Do0", C0, N, -20, "Do"},
          {"D3", 7, 1, "Re", D, N, -20, "Re"},
          {"E3", 8, 0, "Mi1", E1, N, -20, "Mi"},
          {"F3", 9, 1, "Fa1", F1, N, -20, "Fa"},
          {"G3", 10, 0, "Sol1", G1, N, -20, "Sol"},
          {"A3", 11, 1, "La1", A1, N, -20, "La"},
          {"B3", 12, 0, "Si1", B1, N, -25, "Si"},
          {"C4", 13, 0, "Do", C, L, -30, "Do"}}},
        {"objDo", "objRe", "objMi", "objFa", "objSol", "objLa", "objSiF"},
        "sprClaveFa",
    },
    {
        Series::Alto,
        "objClavedeDo",
        kAllFlags & ~bit(C),  // the alto never shows C
        kAllFlags & ~bit(C),
        600,
        // D3 to B3, then the treble's C4 to B4.
        {{{D, "sndReGrave"},
          {E, "sndMiGrave"},
          {F, "sndFaGrave"},
          {G, "sndSolGrave"},
          {A, "sndLaGrave"},
          {B, "sndSiGrave"},
          {C0, "sndDo1"},
          {D1, "sndRe1"},
          {E1, "sndMi1"},
          {F1, "sndFa1"},
          {G1, "sndSol1"},
          {A1, "sndLa1"},
          {B1, "sndSi"}}},
        "objPentaramaC",
        "objNotaC",
        "objNota2C",
        {{{"D3", 1, 0, "Re", D, L, -10, "Re"},
          {"E3", 2, 0, "Mi", E, N, -10, "Mi"},
          {"F3", 3, 1, "Fa", F, N, -10, "Fa"},
          {"G3", 4, 0, "Sol", G, N, -10, "Sol"},
          {"A3", 5, 1, "La", A, N, -10, "La"},
          {"B3", 6, 0, "Si", B, N, -10, "Si"},
          {"C4", 7, 1, "Do", C0, N, -10, "Do"},
          {"D4", 8, 0, "Re1", D1, N, -10, "Re"},
          {"E4", 9, 1, "Mi1", E1, N, -10, "Mi"},
          {"F4", 10, 0, "Fa1", F1, N, -10, "Fa"},
          {"G4", 11, 1, "Sol1", G1, N, -10, "Sol"},
          {"A4", 12, 0, "La1", A1, N, -10, "La"},
          {"B4", 13, 0, "Si1", B1, L, -10, "Si"}}},
        {"objDoC", "objRe", "objMi", "objFa", "objSol", "objLa", "objSiF"},
        "sprClaveDo",
    },
}};

}  // namespace

// Indexes without a range check, so s must be one of the three series. The reference is to a
// static constant, which is why controllers and factories can keep it instead of a copy.
const Clef& clef(Series s) { return kClefs[int(s)]; }

// Lets type registration walk the clefs without naming each series.
const std::array<Clef, 3>& all_clefs() { return kClefs; }

}  // namespace velmo::levels
