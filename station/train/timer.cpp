/*
 * Alternates between two countdowns: to the next launch while starting is set, and to departure
 * while the train reports itself stopped. Between launch and stop neither branch runs. isSet marks
 * that a countdown's first step is done, and each countdown clears it for the other.
 */
#include "station/train/timer.h"

#include "station/train/train1.h"

namespace korvel {

void Timer::BeforeFirstFrame() {
    train = CurrentScene().FindComponentOfType<Train1>();
}

void Timer::SetFill(float fill) {
    if (bar) bar->fillAmount = Clamp01(fill);
}

void Timer::SetText(const char* line) {
    if (text) text->text = line;
}

void Timer::SetYellow() {
    if (bar) bar->color = kYellow;
}

void Timer::PhysicsStep() {
    // Without a train there is nothing to count down to.
    if (!train) return;
    const float elapsed = Time::frameTime();
    if (starting) {
        if (!isSet) {
            SetFill(1);
            isSet = true;
        }
        // The bar's fill is the only record of time left. With a delay of 30 it falls from 1 to
        // 0.01 in 29.7 s; without a bar Fill() is 0 and the countdown ends at once.
        SetFill(Fill() - elapsed / delay);
        SetText("Next demo train");
        if (Fill() <= 0.01f) {
            train->TrainLaunch();
            starting = false;
            SetFill(0);
            SetYellow();
            SetText("Train arriving shortly");
            isSet = false;
        }
    } else if (train->trainStopped) {
        SetText("Leaving station");
        if (!isSet) {
            SetYellow();
            SetFill(1);
            StartSequence(InsideTrainAnnouncement(), "InsideTrainAnnouncement");
            isSet = true;
        }
        SetFill(Fill() - 0.05f * elapsed);
        if (Fill() <= 0.01f) {
            SetFill(0);
            train->TrainDepart();
            // Cleared so that the next launch waits for a new stop.
            train->trainStopped = false;
            starting = true;
            isSet = false;
        }
    }
}

Sequence Timer::InsideTrainAnnouncement() {
    co_await WaitSeconds{6};
    if (train) train->MakeAnnouncementInsideTrain();
}

void Timer::Describe(Fields<Timer>& f) {
    f.Field("bar", &Timer::bar).Field("text", &Timer::text).Field("delay", &Timer::delay);
    f.Field("starting", &Timer::starting).Field("isSet", &Timer::isSet);
}

}  // namespace korvel
