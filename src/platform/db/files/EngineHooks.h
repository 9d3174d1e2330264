#pragma once

#include <cstdint>
#include <memory>
#include <vector>

struct sqlite3;

namespace db {

// The engine keeps one authorizer, one progress handler and one trace callback per connection: setting one silently
// replaces the one before. Every rule of the layer that needs one (the refusal of a file's own code, the check of a
// stored definition, the statement deadline) registers here instead, with the one owner of the connection's three
// slots, so that no rule switches another off. Nothing else sets them.
//
// The owner is made on the connection's first registration and holds the slots until the connection closes; a
// registration let go after that changes nothing. A connection is used by one thread at a time, and so is its owner.
class EngineHooks : public std::enable_shared_from_this<EngineHooks>
{
public:
    // Arguments as the engine's: the action, its two details, the schema, the trigger or view it runs in.
    using Authorizer = int (*)(void *context, int action, const char *, const char *, const char *, const char *);
    using Progress = int (*)(void *context);
    using Trace = int (*)(unsigned type, void *context, void *, void *);

    // The owner of the connection's hooks.
    static EngineHooks &of(sqlite3 *db);

    // A rule for as long as its registration lives (moved, never copied).
    class Registration
    {
    public:
        Registration() = default;
        Registration(Registration &&other) noexcept = default;
        Registration &operator=(Registration &&other) noexcept;
        Registration(const Registration &) = delete;
        Registration &operator=(const Registration &) = delete;
        ~Registration();
        // A trace rule's events from now on (the connection's slot set again); nothing once the connection closed.
        void setTraceMask(unsigned mask);

    private:
        friend class EngineHooks;
        Registration(std::shared_ptr<EngineHooks> owner, std::uint64_t id) : m_owner(std::move(owner)), m_id(id) {}
        std::shared_ptr<EngineHooks> m_owner;
        std::uint64_t m_id = 0;
    };

    // Every authorizer rule is asked, the newest first; the first that does not allow (SQLITE_OK) answers.
    // keepAuthorizer registers one for the connection's life.
    void keepAuthorizer(Authorizer rule, void *context);
    [[nodiscard]] Registration authorizer(Authorizer rule, void *context);
    // A progress rule is called about every `steps` steps of the engine (the smallest asked for); any that answers
    // non-zero interrupts the statement.
    [[nodiscard]] Registration progress(int steps, Progress rule, void *context);
    // A trace rule is called for the events of its mask (SQLITE_TRACE_STMT, ...).
    [[nodiscard]] Registration trace(unsigned mask, Trace rule, void *context);

    EngineHooks(const EngineHooks &) = delete;
    EngineHooks &operator=(const EngineHooks &) = delete;

    explicit EngineHooks(sqlite3 *db) : m_db(db) {}

private:
    static void forget(void *owner);
    static int authorizeAll(void *self, int action, const char *, const char *, const char *, const char *);
    static int progressAll(void *self);
    static int traceAll(unsigned type, void *self, void *, void *);

    enum class Slot { Authorizer, Progress, Trace };
    struct Rule
    {
        std::uint64_t id;
        Slot slot;
        Authorizer authorize = nullptr;
        Progress onProgress = nullptr;
        Trace onTrace = nullptr;
        void *context = nullptr;
        int steps = 0;     // a progress rule's
        unsigned mask = 0; // a trace rule's
    };
    Registration add(Rule rule);
    std::vector<Rule>::iterator ruleOf(std::uint64_t id); // m_rules.end() when it is gone
    void remove(std::uint64_t id);
    void setMask(std::uint64_t id, unsigned mask);
    // Sets the engine's slot: off, the one rule itself (nothing between the engine and it), or the dispatcher.
    void install(Slot slot);

    sqlite3 *m_db; // null once the connection closed
    std::vector<Rule> m_rules;
    std::uint64_t m_nextId = 1;
};

} // namespace db
