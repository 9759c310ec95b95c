#pragma once
#include <charconv>
#include <concepts>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#include "engine/prefs/PreferenceStore.h"
#include "util/DateTime.h"
#include "util/Saturating.h"

namespace game {

// One preference key bound to a value type and a default. Nothing is cached: every
// read asks the store and every write goes to it at once, so there is no save step.
template <class T>
class Property {
public:
    Property(std::string name, T defaultVal) : propertyName(std::move(name)), defaultValue(std::move(defaultVal)) {}
    virtual ~Property() = default;

    virtual T Get() const = 0;
    virtual void Set(T val) = 0;

    T Value() const { return Get(); }
    void SetValue(T val) { Set(std::move(val)); }

    const std::string propertyName;
    const T defaultValue;
};

// Text form of a dynamic property's key: integers in decimal, enumerations by the
// name their namespace's EnumName(e) gives, strings as they are, a pointer by its
// target's text (a null pointer adds nothing).
template <class K>
std::string KeyText(const K& key) {
    if constexpr (std::is_same_v<K, bool>) {
        return key ? "True" : "False";
    } else if constexpr (std::is_integral_v<K>) {
        return std::to_string(key);
    } else if constexpr (std::is_enum_v<K>) {
        return std::string(EnumName(key));
    } else if constexpr (std::is_pointer_v<K>) {
        return key == nullptr ? std::string() : KeyText(*key);
    } else if constexpr (std::is_convertible_v<const K&, std::string_view>) {
        return std::string(std::string_view(key));
    } else {
        return key.ToString();
    }
}

// A family of keys that share a prefix: the key of an entry is the prefix followed
// directly by the entry's key text.
template <class K, class T>
class DynamicProperty {
public:
    DynamicProperty(std::string prefix, T defaultVal)
        : propertyName(std::move(prefix)), defaultValue(std::move(defaultVal)) {}
    virtual ~DynamicProperty() = default;

    virtual T Get(K variable) const = 0;
    virtual void Set(K variable, T val) = 0;

    std::string KeyFor(const K& variable) const { return propertyName + KeyText(variable); }

    // prop[key] reads; prop[key] = v writes.
    class Entry {
    public:
        Entry(DynamicProperty& owner, K key) : owner_(owner), key_(std::move(key)) {}
        operator T() const { return owner_.Get(key_); }
        Entry& operator=(T val) {
            owner_.Set(key_, std::move(val));
            return *this;
        }

    private:
        DynamicProperty& owner_;
        K key_;
    };
    Entry operator[](K variable) { return Entry(*this, std::move(variable)); }
    T operator[](K variable) const { return Get(std::move(variable)); }

    const std::string propertyName;
    const T defaultValue;
};

namespace detail {
inline engine::PreferenceStore& Store() { return engine::Prefs::Store(); }
inline bool ReadBool(std::string_view key, bool def) { return Store().GetInt(key, def ? 1 : 0) == 1; }
inline void WriteBool(std::string_view key, bool v) { Store().SetInt(key, v ? 1 : 0); }
// Strict signed 64-bit decimal: an optional '-', digits, nothing else.
inline bool ParseInt64(std::string_view text, std::int64_t* out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, *out);
    return ec == std::errc() && ptr == end;
}
// An integer property's read: the stored integer held to [lo, hi]. A value outside
// is clamped to the nearer end (a counter keeps as much as it can) and reported once;
// a value of another type reads the default (reported by the store).
inline int ReadInt(std::string_view key, int def, int lo, int hi) {
    const std::int64_t v = Store().GetInt64(key, def);
    if (v >= lo && v <= hi) return static_cast<int>(v);
    const int clamped = v < lo ? lo : hi;
    Store().ReportOnce(key, "holds " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                                std::to_string(hi) + "; read as " + std::to_string(clamped));
    return clamped;
}
inline std::int64_t HoldInt64(std::string_view key, std::int64_t v, std::int64_t lo, std::int64_t hi) {
    if (v >= lo && v <= hi) return v;
    const std::int64_t clamped = v < lo ? lo : hi;
    Store().ReportOnce(key, "holds " + std::to_string(v) + ", outside " + std::to_string(lo) + ".." +
                                std::to_string(hi) + "; read as " + std::to_string(clamped));
    return clamped;
}
// The first maxChars characters (UTF-8 code points) of text: a stored text longer than
// anything the game writes is cut where a character starts, never inside one.
inline std::string CapText(std::string_view key, std::string text, std::size_t maxChars) {
    std::size_t chars = 0;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if ((static_cast<unsigned char>(text[i]) & 0xC0) == 0x80) continue;
        if (chars == maxChars) {
            Store().ReportOnce(key, "holds a text of " + std::to_string(text.size()) + " bytes, longer than " +
                                        std::to_string(maxChars) + " characters; read cut");
            text.resize(i);
            break;
        }
        ++chars;
    }
    return text;
}
} // namespace detail

class BoolProperty final : public Property<bool> {
public:
    using Property::Property;
    // Only a stored 1 is true, so a stray value never turns a switch on.
    bool Get() const override { return detail::ReadBool(propertyName, defaultValue); }
    void Set(bool val) override { detail::WriteBool(propertyName, val); }
};

class IntProperty final : public Property<int> {
public:
    using Property::Property;
    // A property whose sane values are [minValue, maxValue]; a stored value outside
    // reads clamped (and is reported once).
    IntProperty(std::string name, int defaultVal, int minVal, int maxVal)
        : Property(std::move(name), defaultVal), minValue(minVal), maxValue(maxVal) {}
    int Get() const override { return detail::ReadInt(propertyName, defaultValue, minValue, maxValue); }
    void Set(int val) override { detail::Store().SetInt(propertyName, val); }
    // Two store calls, not an atomic increment: main thread only. Held to the range.
    void Increase(int val) { Set(SaturatingAdd(Get(), val, minValue, maxValue)); }

    const int minValue = std::numeric_limits<int>::min();
    const int maxValue = std::numeric_limits<int>::max();
};

// 64-bit values do not fit the store's integers, so they are kept as decimal text.
class LongProperty final : public Property<std::int64_t> {
public:
    using Property::Property;
    // A property whose sane values are [minValue, maxValue]; a stored value outside
    // reads clamped (and is reported once).
    LongProperty(std::string name, std::int64_t defaultVal, std::int64_t minVal, std::int64_t maxVal)
        : Property(std::move(name), defaultVal), minValue(minVal), maxValue(maxVal) {}
    // A missing key reads 0 whatever the declared default; so does text that is not
    // a 64-bit decimal (the game never writes such text; it is reported once). A key
    // that holds an integer instead (a save written by another tool) is the same
    // 64-bit number and reads whole.
    std::int64_t Get() const override {
        const auto stored = detail::Store().Find(propertyName);
        if (!stored) return detail::HoldInt64(propertyName, 0, minValue, maxValue);
        if (const auto* whole = std::get_if<std::int64_t>(&*stored))
            return detail::HoldInt64(propertyName, *whole, minValue, maxValue);
        std::int64_t v = 0;
        const auto* text = std::get_if<std::string>(&*stored);
        if (text != nullptr && detail::ParseInt64(*text, &v)) return detail::HoldInt64(propertyName, v, minValue, maxValue);
        detail::Store().ReportOnce(propertyName, "is not a 64-bit decimal number; read as 0");
        return detail::HoldInt64(propertyName, 0, minValue, maxValue);
    }
    void Set(std::int64_t val) override { detail::Store().SetString(propertyName, std::to_string(val)); }
    // Held to the range.
    void Increase(std::int64_t val) {
        const std::int64_t sum = SaturatingAdd(Get(), val);
        Set(sum < minValue ? minValue : sum > maxValue ? maxValue : sum);
    }

    const std::int64_t minValue = std::numeric_limits<std::int64_t>::min();
    const std::int64_t maxValue = std::numeric_limits<std::int64_t>::max();
};

class FloatProperty final : public Property<float> {
public:
    using Property::Property;
    float Get() const override { return detail::Store().GetFloat(propertyName, defaultValue); }
    void Set(float val) override { detail::Store().SetFloat(propertyName, val); }
};

class StringProperty final : public Property<std::string> {
public:
    using Property::Property;
    // A text the game writes no longer than maxChars characters; a longer stored text
    // (a hand-edited save) reads cut to that length, so no screen lays out a megabyte.
    StringProperty(std::string name, std::string defaultVal, std::size_t maxChars)
        : Property(std::move(name), std::move(defaultVal)), maxLength(maxChars) {}
    std::string Get() const override {
        return detail::CapText(propertyName, detail::Store().GetString(propertyName, defaultValue), maxLength);
    }
    void Set(std::string val) override { detail::Store().SetString(propertyName, val); }

    const std::size_t maxLength = std::numeric_limits<std::size_t>::max();
};

// Kept as the decimal text of DateTime::ToBinary.
class DateTimeProperty final : public Property<DateTime> {
public:
    using Property::Property;
    DateTime Get() const override {
        std::int64_t packed = 0;
        if (!detail::ParseInt64(detail::Store().GetString(propertyName), &packed)) return defaultValue;
        return DateTime::FromBinary(packed).value_or(defaultValue);
    }
    void Set(DateTime val) override { detail::Store().SetString(propertyName, std::to_string(val.ToBinary())); }
};

template <class K>
class DynamicBoolProperty final : public DynamicProperty<K, bool> {
public:
    using DynamicProperty<K, bool>::DynamicProperty;
    bool Get(K variable) const override { return detail::ReadBool(this->KeyFor(variable), this->defaultValue); }
    void Set(K variable, bool val) override { detail::WriteBool(this->KeyFor(variable), val); }
};

template <class K>
class DynamicIntProperty final : public DynamicProperty<K, int> {
public:
    using DynamicProperty<K, int>::DynamicProperty;
    DynamicIntProperty(std::string prefix, int defaultVal, int minVal, int maxVal)
        : DynamicProperty<K, int>(std::move(prefix), defaultVal), minValue(minVal), maxValue(maxVal) {}
    int Get(K variable) const override {
        return detail::ReadInt(this->KeyFor(variable), this->defaultValue, minValue, maxValue);
    }
    void Set(K variable, int val) override { detail::Store().SetInt(this->KeyFor(variable), val); }
    void Increase(K variable, int val) { Set(variable, SaturatingAdd(Get(variable), val, minValue, maxValue)); }

    const int minValue = std::numeric_limits<int>::min();
    const int maxValue = std::numeric_limits<int>::max();
};

template <class K>
class DynamicStringProperty final : public DynamicProperty<K, std::string> {
public:
    using DynamicProperty<K, std::string>::DynamicProperty;
    std::string Get(K variable) const override {
        return detail::Store().GetString(this->KeyFor(variable), this->defaultValue);
    }
    void Set(K variable, std::string val) override { detail::Store().SetString(this->KeyFor(variable), val); }
};

} // namespace game
