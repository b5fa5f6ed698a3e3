#pragma once
// The missions' stars on the screens (missions/stars.h):
//  - StarIcon: a five-pointed star drawn in its rectangle, in one colour;
//  - CompletionStars, on the completion screen: each star lit bright when the run just won earned it, dim gold
//    when only an earlier run did, dark when none has yet, with the threshold that earns it beneath;
//  - MissionStars, on the level-selection screen: each mission button's three stars, lit for the stars it keeps.
#include <string>

#include "missions/stars.h"
#include "platform/scene/game_object.h"
#include "platform/ui/ui.h"

namespace bs {

// How a star shows: earned by the run just won, kept from an earlier run, or not earned yet.
inline const Color kStarEarnedNow{1.0f, 0.82f, 0.2f, 1};
inline const Color kStarKept{0.62f, 0.52f, 0.22f, 1};
inline const Color kStarNotYet{0.24f, 0.27f, 0.3f, 1};

class StarIcon : public Component {
 public:
  Color color = kStarNotYet;

  // Builds the star's rows of its rectangle's size, once.
  void start() override;
  void show(const Color& c);

  static void describe(TypeBuilder<StarIcon>& t) { t.field("color", &StarIcon::color); }

 private:
  bool built_ = false;
};

class CompletionStars : public Component {
 public:
  Array<Ref<StarIcon>> stars;  // one a star, in the order of kStarKinds
  Array<Ref<Text>> goals;      // beneath each, what earns it
  Ref<Text> summary;           // how many this run earned and how many the mission keeps

  void start() override;

  // "GOAL 30 S", "GOAL 60", "GOAL 40 %": the threshold as the report above it shows the figure.
  static std::string goalLine(const StarKind& kind, const StarThreshold& row);
  // "STARS 2 OF 3 THIS RUN, 3 KEPT".
  static std::string summaryLine(StarSet now, StarSet kept);

  static void describe(TypeBuilder<CompletionStars>& t) {
    t.field("stars", &CompletionStars::stars).field("goals", &CompletionStars::goals).field("summary", &CompletionStars::summary);
  }
};

class MissionStars : public Component {
 public:
  void start() override;
  static void describe(TypeBuilder<MissionStars>&) {}
};

}  // namespace bs
