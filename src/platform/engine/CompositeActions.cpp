/*
 * Builds one interval action out of others by turning the progress of the whole, 0 to 1, into
 * seconds and then into the progress of the inner actions. Flags or a round count record what has
 * begun and ended, so an inner action is brought to its end, stopped and then left alone until the
 * next start or round. An inner action may stop the whole from within its own update, which is why
 * the loops look at Target() again after finishing one. Starting always stops first, so a restart
 * ends whatever was still running.
 */
#include "platform/engine/CompositeActions.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

float TotalDuration(const std::vector<ActionInterval*>& parts) {
    float total = 0.0f;
    for (const ActionInterval* part : parts)
        if (part) total += part->Duration();
    return total;
}

float LongestDuration(const std::vector<ActionInterval*>& parts) {
    float longest = 0.0f;
    for (const ActionInterval* part : parts)
        if (part) longest = std::max(longest, part->Duration());
    return longest;
}

}  // namespace

// Start times are running sums: parts of 1, 0 and 2 seconds start at 0, 1 and 1, and the whole
// lasts 3.
Sequence::Sequence(const std::vector<ActionInterval*>& parts) : ActionInterval(TotalDuration(parts)) {
    float start = 0.0f;
    for (ActionInterval* part : parts) {
        if (!part) continue;
        Part p;
        p.action = RefPtr<ActionInterval>(part);
        p.start = start;
        start += part->Duration();
        m_parts.push_back(std::move(p));
    }
}

void Sequence::StartWithTarget(Node* target) {
    // Must precede the clearing of the flags, since Stop reads them to find the part still
    // running.
    Stop();
    ActionInterval::StartWithTarget(target);
    for (Part& part : m_parts) part.started = part.finished = false;
}

void Sequence::Stop() {
    for (Part& part : m_parts)
        if (part.started && !part.finished) part.action->Stop();
    ActionInterval::Stop();
}

void Sequence::UpdateProgress(float t) {
    const float now = t * Duration();
    for (Part& part : m_parts) {
        if (part.finished) continue;
        const float duration = part.action->Duration();
        // The test on t ends the last part even if rounding leaves now slightly short of its end.
        const bool over = t >= 1.0f || now >= part.start + duration;
        // Parts lie in order of start time, so none after this one is due either.
        if (!over && now < part.start) break;
        if (!part.started) {
            part.started = true;
            part.action->StartWithTarget(Target());
        }
        if (!over) {
            // With parts of 1 and 3 seconds, t = 0.5 is second 2: the first part is finished in
            // this call if it was not before, and the second shows (2 - 1) / 3, a third of its
            // way.
            part.action->SetProgress(duration > 0.0f ? (now - part.start) / duration : 1.0f);
            break;
        }
        // Set before the calls below, so if they stop the whole sequence, Stop passes over this
        // part.
        part.finished = true;
        part.action->SetProgress(1.0f);
        part.action->Stop();
        // A part may have stopped the whole sequence.
        if (!Target()) return;
    }
}

Spawn::Spawn(const std::vector<ActionInterval*>& parts) : ActionInterval(LongestDuration(parts)) {
    for (ActionInterval* part : parts)
        if (part) m_parts.push_back(Part{RefPtr<ActionInterval>(part), false});
}

void Spawn::StartWithTarget(Node* target) {
    Stop();
    ActionInterval::StartWithTarget(target);
    for (Part& part : m_parts) {
        part.finished = false;
        part.action->StartWithTarget(target);
    }
}

void Spawn::Stop() {
    // Parts here carry no started flag; the target tells whether one was started.
    for (Part& part : m_parts)
        if (!part.finished && part.action->Target()) part.action->Stop();
    ActionInterval::Stop();
}

void Spawn::UpdateProgress(float t) {
    const float now = t * Duration();
    for (Part& part : m_parts) {
        if (part.finished) continue;
        const float duration = part.action->Duration();
        // A part of no length ends here, which keeps the division below from dividing by zero.
        // With parts of 1 and 4 seconds, t = 0.25 ends the first and puts the second at 0.25.
        if (t >= 1.0f || now >= duration) {
            part.finished = true;
            part.action->SetProgress(1.0f);
            part.action->Stop();
            if (!Target()) return;
        } else {
            part.action->SetProgress(now / duration);
        }
    }
}

Repeat::Repeat(ActionInterval* inner, unsigned times)
    : ActionInterval(inner ? inner->Duration() * static_cast<float>(times) : 0.0f), m_inner(inner), m_times(times) {}

void Repeat::StartWithTarget(Node* target) {
    Stop();
    ActionInterval::StartWithTarget(target);
    m_rounds = 0;
}

void Repeat::Stop() {
    // Between rounds the inner action has already been stopped, so it is not stopped a second
    // time.
    if (m_running && m_inner) m_inner->Stop();
    m_running = false;
    ActionInterval::Stop();
}

void Repeat::UpdateProgress(float t) {
    if (!m_inner || m_times == 0) return;
    const float round = m_inner->Duration();
    // Rounds that should be over by now; all of them at the end.
    unsigned due = m_times;
    // Three rounds of 2 seconds at t = 0.75 are at second 4.5, so 2 rounds are due and the third
    // shows (4.5 - 4) / 2 = 0.25. A round of no length leaves all of them due.
    if (t < 1.0f && round > 0.0f) due = std::min(m_times, static_cast<unsigned>(std::floor(t * Duration() / round)));
    while (m_rounds < due) {
        // A round already under way is just finished; one that the frame jumped over entirely is
        // started, ended and stopped here.
        if (!m_running) m_inner->StartWithTarget(Target());
        m_inner->SetProgress(1.0f);
        m_inner->Stop();
        m_running = false;
        ++m_rounds;
        if (!Target()) return;
    }
    // Also the way out for rounds of no length, so the division below has a positive divisor.
    if (m_rounds >= m_times) return;
    if (!m_running) {
        m_running = true;
        m_inner->StartWithTarget(Target());
    }
    m_inner->SetProgress((t * Duration() - static_cast<float>(m_rounds) * round) / round);
}

}  // namespace engine
