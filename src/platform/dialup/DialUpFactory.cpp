#include "platform/dialup/DialUpFactory.h"

#include "platform/dialup/CombinedDialUp.h"
#include "platform/dialup/DialUpScript.h"
#include "platform/dialup/ScriptedDialUp.h"
#include "platform/dialup/nm/NetworkManagerDialUp.h"
#include "platform/dialup/pppd/PppdDialUp.h"

#include <optional>

namespace {

const QString kDialUpOption = QStringLiteral("--dialup");

DialUpFactory::Result failed(const QString& error)
{
    return {nullptr, error};
}

std::unique_ptr<DialUpService> pppd(Clock& clock)
{
    return std::make_unique<PppdDialUp>(clock, PppdDialUp::Paths::fromEnvironment());
}

std::unique_ptr<DialUpService> networkManager()
{
    return std::make_unique<NetworkManagerDialUp>(NetworkManagerDialUp::busFromEnvironment());
}

DialUpFactory::Result fromChoice(const QString& choice, const QString& origin, Clock& clock)
{
    if (choice == u"pppd")
        return {pppd(clock), {}};
    if (choice == u"nm")
        return {networkManager(), {}};
    if (choice == u"auto")
        return {std::make_unique<CombinedDialUp>(networkManager(), pppd(clock)), {}};
    if (choice.startsWith(u"sim:")) {
        const QString path = choice.mid(4);
        if (path.isEmpty())
            return failed(QStringLiteral("%1: sim: needs a script file").arg(origin));
        QString error;
        std::optional<DialUpScript> script = DialUpScript::load(path, error);
        if (!script)
            return failed(error);
        return {std::make_unique<ScriptedDialUp>(clock, std::move(*script)), {}};
    }
    return failed(QStringLiteral("%1: unknown choice \"%2\"; use auto, nm, pppd or sim:FILE")
                      .arg(origin, choice));
}

} // namespace

DialUpFactory::Result DialUpFactory::create(const QStringList& arguments,
                                            const QString& environmentChoice, Clock& clock)
{
    bool demo = false;
    std::optional<QString> choice;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments.at(i);
        if (argument == u"--demo")
            demo = true;
        else if (argument.startsWith(kDialUpOption + u'='))
            choice = argument.mid(kDialUpOption.size() + 1);
        else if (argument == kDialUpOption)
            return failed(
                QStringLiteral("--dialup needs a value: --dialup=auto, nm, pppd or sim:FILE"));
    }
    if (demo && choice)
        return failed(QStringLiteral("--demo and --dialup cannot be used together"));
    if (demo)
        return {std::make_unique<ScriptedDialUp>(clock, DialUpScript::demo()), {}};
    if (choice)
        return fromChoice(*choice, kDialUpOption, clock);
    if (!environmentChoice.isEmpty())
        return fromChoice(environmentChoice, QStringLiteral("TESSA_DIALUP"), clock);
    return fromChoice(QStringLiteral("auto"), {}, clock);
}

DialUpFactory::Result DialUpFactory::fromEnvironment(const QStringList& arguments, Clock& clock)
{
    return create(arguments, qEnvironmentVariable("TESSA_DIALUP"), clock);
}
