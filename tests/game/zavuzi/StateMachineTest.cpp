// The state machine against states that record every call they get, as
// scenarios of owner operations with the calls they must cause.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "game/zavuzi/clock/StateMachine.h"

namespace {
// A quarter is exact in binary, so the states can compare the step they are given with == and
// notice any change to it.
constexpr float kDt = 0.25f;

// What a recording state does.
struct Role {
    // Begins each log entry, which is how the expected calls tell A, B and C apart.
    const char* name;
    bool refuseEnter = false;
    int nextOnCall = 0;  // the Next call (1, 2, ...) that returns the successor; 0 never
    // Points to a role, not to a state; the state itself is built at the moment Next returns it.
    const Role* successor = nullptr;
    bool stopInEnter = false;  // the state stops its own machine
    bool stopInUpdate = false;
    bool stopInNext = false;
};

// Writes each call to a shared log and, by its role, refuses Enter, names a successor or stops its
// machine in the middle of a call. It keeps references only, so the role, the log and the owner
// variable must outlive it.
class RecordingState : public StateMachineState {
public:
    // The machine comes as a reference to the test's pointer variable, so the owner check reads
    // whatever that variable holds at the time of Enter.
    RecordingState(const Role& role, std::vector<std::string>& log, const StateMachine*& machine)
        : m_role(role), m_log(log), m_machine(machine) {}
    // Deletion is logged like a call, so the scenarios can check both when a state is freed and
    // whether Exit came before.
    ~RecordingState() override { Note("deleted"); }

    bool Enter() override {
        // A wrong owner changes the logged text, so the comparison of the whole log catches it
        // without a check of its own.
        Note(GetOwner() == m_machine ? "enter" : "enter without its owner");
        if (m_role.stopInEnter) GetOwner()->Stop();
        return !m_role.refuseEnter;
    }
    void Update(float dt) override {
        Note(dt == kDt ? "update" : "update with another dt");
        if (m_role.stopInUpdate) GetOwner()->Stop();
    }
    StateMachineState* Next() override {
        Note("next");
        // The stop comes before the return, so the successor is handed to a machine that has
        // already been told to finish.
        if (m_role.stopInNext) GetOwner()->Stop();
        // Counting starts at 1, so a role with nextOnCall 0 never matches. The count goes up even
        // when there is no successor.
        if (++m_nextCalls != m_role.nextOnCall || m_role.successor == nullptr) return nullptr;
        // The new state passes to the machine, which has to delete it even if it is never entered.
        return new RecordingState(*m_role.successor, m_log, m_machine);
    }
    void Exit() override { Note("exit"); }

    const char* Name() const { return m_role.name; }

private:
    void Note(const char* call) { m_log.push_back(std::string(m_role.name) + " " + call); }

    const Role& m_role;
    std::vector<std::string>& m_log;
    const StateMachine*& m_machine;
    int m_nextCalls = 0;
};

const Role kStays{"A"};
const Role kB{"B"};
const Role kC{"C"};
const Role kToB{"A", false, 1, &kB};
const Role kRefusing{"B", true};
const Role kToRefusing{"A", false, 1, &kRefusing};
const Role kRefusedFirst{"A", true};
// The last three values are stopInEnter, stopInUpdate and stopInNext, in that order.
const Role kStopsInNext{"A", false, 1, &kB, false, false, true};
const Role kStopsInUpdate{"A", false, 1, &kB, false, true, false};
const Role kStopsInEnter{"A", false, 0, nullptr, true};
}  // namespace

// Plays each string of operations on a fresh machine and compares the complete log in order, so a
// missing, extra or misplaced call fails.
TEST(StateMachine, Scenarios) {
    // Operations: 's' a step, 'a' start with the scenario's first state,
    // 'c' start with C, 'x' stop, 'd' destroy the machine.
    struct Scenario {
        const char* label;
        // May be null only if the operations contain no 'a', which dereferences it.
        const Role* first;
        const char* ops;
        std::vector<std::string> calls;
        const char* current;  // name of the current state at the end, "" for none
        // Not looked at when the operations end with the machine destroyed.
        bool finished;
    } scenarios[] = {
        {"an empty machine steps without effect", nullptr, "ss", {}, "", false},
        {"stop on an empty machine only finishes it", nullptr, "xs", {}, "", true},
        {"a state that stays is updated every step",
         &kStays,
         "ass",
         {"A enter", "A update", "A next", "A update", "A next"},
         "A",
         false},
        {"the switch happens one step after Next asked for it",
         &kToB,
         "asss",
         {"A enter", "A update", "A next", "A exit", "B enter", "A deleted", "B update", "B next", "B update",
          "B next"},
         "B",
         false},
        {"a refused Enter deletes both states and finishes; later steps do nothing",
         &kToRefusing,
         "asss",
         {"A enter", "A update", "A next", "A exit", "B enter", "A deleted", "B deleted"},
         "",
         true},
        {"a refused first state finishes the machine", &kRefusedFirst, "as", {"A enter", "A deleted"}, "", true},
        {"start discards the running and the pending state without Exit",
         &kToB,
         "asc",
         {"A enter", "A update", "A next", "A deleted", "B deleted", "C enter"},
         "C",
         false},
        {"start after a finish runs again", &kRefusedFirst, "ac", {"A enter", "A deleted", "C enter"}, "C", false},
        {"stop exits the current state and deletes the pending one unentered",
         &kToB,
         "asxs",
         {"A enter", "A update", "A next", "A exit", "A deleted", "B deleted"},
         "",
         true},
        {"stop on a finished machine changes nothing",
         &kToB,
         "asxx",
         {"A enter", "A update", "A next", "A exit", "A deleted", "B deleted"},
         "",
         true},
        {"a successor returned while finished is deleted unentered",
         &kStopsInNext,
         "ass",
         {"A enter", "A update", "A next", "A exit", "A deleted", "B deleted"},
         "",
         true},
        {"a stop from Update still asks Next, then ends the machine",
         &kStopsInUpdate,
         "as",
         {"A enter", "A update", "A next", "A exit", "A deleted", "B deleted"},
         "",
         true},
        {"a stop from the first Enter ends the machine at the next step",
         &kStopsInEnter,
         "ass",
         {"A enter", "A exit", "A deleted"},
         "",
         true},
        {"destruction deletes both states without Exit",
         &kToB,
         "asd",
         {"A enter", "A update", "A next", "A deleted", "B deleted"},
         "",
         false},
    };
    for (const Scenario& scenario : scenarios) {
        SCOPED_TRACE(scenario.label);
        // Declared before the machine, so it is destroyed after it: states still alive at the end
        // of the scenario write their deletion here.
        std::vector<std::string> log;
        const StateMachine* owner = nullptr;
        auto machine = std::make_unique<StateMachine>();
        // Set before any state can be entered, since Enter compares its owner with it.
        owner = machine.get();
        for (const char* op = scenario.ops; *op != '\0'; ++op) {
            switch (*op) {
                case 's':
                    machine->Step(kDt);
                    break;
                case 'a':
                    machine->Start(new RecordingState(*scenario.first, log, owner));
                    break;
                case 'c':
                    machine->Start(new RecordingState(kC, log, owner));
                    break;
                case 'x':
                    machine->Stop();
                    break;
                case 'd':
                    machine.reset();
                    break;
            }
        }
        // Compared while the machine is still alive, so a state left running, such as A in "ass",
        // has no deletion in its expected calls.
        EXPECT_EQ(log, scenario.calls);
        // After 'd' there is no machine left to ask.
        if (machine == nullptr) continue;
        // The cast holds because the test starts nothing but recording states; a null current
        // state stays null.
        const auto* current = static_cast<const RecordingState*>(machine->GetCurrent());
        EXPECT_STREQ(current != nullptr ? current->Name() : "", scenario.current);
        EXPECT_EQ(machine->IsFinished(), scenario.finished);
        // Pending only ever belongs to a running state.
        if (current == nullptr) {
            EXPECT_EQ(machine->GetPending(), nullptr);
        }
    }
}
