/*
 * Tests the shared ObjectFactory singleton. A name is registered either by a TypeEntry constructed
 * from a name and maker, or through registerType. createObject builds an object by name and hands
 * it over without retaining it. Every maker returns a Made recording which maker built it, so
 * create can report which registration served a name. Registrations persist across tests in the
 * same process.
 */
#include <gtest/gtest.h>

#include <string>

#include "kite/core/ObjectFactory.h"
#include "kite/core/Ref.h"

namespace kite {
namespace {

class Made : public Ref {
public:
    explicit Made(std::string maker) : maker(std::move(maker)) {}
    const std::string maker;
};

Ref* makeFirst() { return new Made("first"); }
Ref* makeSecond() { return new Made("second"); }
Ref* makeStatic() { return new Made("static"); }

// Registered before main, the way widget and reader classes register.
const ObjectFactory::TypeEntry staticEntry("StaticWidget", makeStatic);

// The maker of a created object, or "null"; releases the object.
std::string create(const std::string& name)
{
    Ref* object = ObjectFactory::getInstance()->createObject(name);
    if (!object)
        return "null";
    // A fresh Ref starts with one reference, so any higher count means the factory kept one.
    EXPECT_EQ(object->getReferenceCount(), 1u) << "the factory must not retain";
    std::string maker = static_cast<Made*>(object)->maker;
    object->release();
    return maker;
}

// Fills a default-constructed entry field by field, so a test can pass it to registerType.
ObjectFactory::TypeEntry entry(const std::string& name, ObjectFactory::Creator creator,
                               ObjectFactory::CreatorFunction function = {})
{
    ObjectFactory::TypeEntry typeEntry;
    typeEntry.name = name;
    typeEntry.creator = creator;
    typeEntry.creatorFunction = std::move(function);
    return typeEntry;
}

TEST(ObjectFactoryTest, StaticEntryRegistersBeforeMain)
{
    EXPECT_EQ(create("StaticWidget"), "static");
}

TEST(ObjectFactoryTest, FirstRegistrationOfANameWins)
{
    ObjectFactory* factory = ObjectFactory::getInstance();
    // This constructor registers FirstComeWidget with makeFirst, so the later registerType calls
    // for it and for StaticWidget leave the first makers in place.
    ObjectFactory::TypeEntry byConstructor("FirstComeWidget", makeFirst);
    factory->registerType(entry("FirstComeWidget", makeSecond));
    factory->registerType(entry("StaticWidget", makeSecond));
    EXPECT_EQ(create("FirstComeWidget"), "first");
    EXPECT_EQ(create("StaticWidget"), "static");
}

TEST(ObjectFactoryTest, UnknownNameStaysRegistrableAfterALookup)
{
    // Two failed lookups must not leave anything behind that blocks the later registration.
    EXPECT_EQ(create("LateWidget"), "null");
    EXPECT_EQ(create("LateWidget"), "null");
    ObjectFactory::getInstance()->registerType(entry("LateWidget", makeSecond));
    EXPECT_EQ(create("LateWidget"), "second");
}

TEST(ObjectFactoryTest, FunctionObjectServesWhenThereIsNoPlainCreator)
{
    ObjectFactory* factory = ObjectFactory::getInstance();
    factory->registerType(entry("ByFunction", nullptr, [] { return static_cast<Ref*>(new Made("function")); }));
    // When both a plain creator and a function are set, the plain creator is used. With neither
    // set, createObject returns null.
    factory->registerType(entry("Both", makeFirst, [] { return static_cast<Ref*>(new Made("function")); }));
    factory->registerType(entry("Neither", nullptr));
    EXPECT_EQ(create("ByFunction"), "function");
    EXPECT_EQ(create("Both"), "first");
    EXPECT_EQ(create("Neither"), "null");
}

}  // namespace
}  // namespace kite
