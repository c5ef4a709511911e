/*
 * Turns a DialUpChoice into the service it names, taking the command-line choice first, else the
 * TESSA_DIALUP text, else the default-constructed choice; every failure comes back as a null
 * service with a one-line error.
 */
#include "platform/dialup/DialUpFactory.h"

#include "platform/dialup/CombinedDialUp.h"
#include "platform/dialup/DialUpScript.h"
#include "platform/dialup/ScriptedDialUp.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"

#include <optional>

namespace {

DialUpFactory::Result failed(const QString& error)
{
    return {nullptr, error};
}

// Each call builds a fresh layer, so a Pppd choice and an Auto choice never share one.
std::unique_ptr<DialUpService> pppd(Clock& clock)
{
    return std::make_unique<PppdDialUp>(clock, PppdDialUp::Paths::fromEnvironment());
}

std::unique_ptr<DialUpService> networkManager()
{
    return std::make_unique<NetworkManagerDialUp>(NetworkManagerDialUp::busFromEnvironment());
}

// Auto builds both layers and wraps them; Sim is the only kind that reads a file, and a script
// that fails to load yields the loader's message.
DialUpFactory::Result make(const DialUpChoice& choice, Clock& clock)
{
    switch (choice.kind) {
    case DialUpChoice::Kind::Pppd:
        return {pppd(clock), {}};
    case DialUpChoice::Kind::Nm:
        return {networkManager(), {}};
    case DialUpChoice::Kind::Auto:
        return {std::make_unique<CombinedDialUp>(networkManager(), pppd(clock)), {}};
    case DialUpChoice::Kind::Demo:
        return {std::make_unique<ScriptedDialUp>(clock, DialUpScript::demo()), {}};
    case DialUpChoice::Kind::Sim: {
        QString error;
        std::optional<DialUpScript> script = DialUpScript::load(choice.scriptPath, error);
        if (!script)
            return failed(error);
        return {std::make_unique<ScriptedDialUp>(clock, std::move(*script)), {}};
    }
    }
    // Reached only if kind holds a value outside the enumerators.
    return failed(QStringLiteral("unknown line")); // every kind is handled above
}

} // namespace

DialUpFactory::Result DialUpFactory::create(const std::optional<DialUpChoice>& chosen,
                                            const QString& environmentChoice, Clock& clock)
{
    if (chosen)
        return make(*chosen, clock);
    // An unset or empty TESSA_DIALUP is no error: it falls back to the default choice.
    if (environmentChoice.isEmpty())
        return make(DialUpChoice{}, clock);
    QString error;
    const std::optional<DialUpChoice> choice =
        DialUpChoice::parse(environmentChoice, QStringLiteral("TESSA_DIALUP"), error);
    if (!choice)
        return failed(error);
    return make(*choice, clock);
}

DialUpFactory::Result DialUpFactory::fromEnvironment(const std::optional<DialUpChoice>& chosen,
                                                     Clock& clock)
{
    return create(chosen, qEnvironmentVariable("TESSA_DIALUP"), clock);
}
