#include "engine/core/ValueTable.h"

#include "BuildSettings.h"
#include "engine/core/FileStream.h"
#include "engine/core/KvnFile.h"
#include "engine/core/Stream.h"

const uint32_t ValueTable::kKey = build_settings::kScrambledFileKey;

void ValueTable::Add(const String& name, const int& id, const String& value) {
    m_names.Add(name);
    m_ids.Add(id);
    m_values.Add(value);
}

void ValueTable::Set(const int& index, const String& name, const int& id, const String& value) {
    if (index < 0 || index >= GetCount()) return;
    m_names[index] = name;
    m_ids[index] = id;
    m_values[index] = value;
}

String ValueTable::GetValue(int id) const {
    for (int i = 0; i < GetCount(); ++i)
        if (m_ids[i] == id) return m_values[i];
    return String("Not Found");
}

void ValueTable::Clear() {
    m_names.Free();
    m_ids.Free();
    m_values.Free();
}

int ValueTable::FindChar(const String& text, const char& ch, int from) {
    for (int i = from < 0 ? 0 : from; i < text.GetLength(); ++i)
        if (text.GetAt(i) == ch) return i;
    return -1;
}

int ValueTable::SaveToFile(const String& path) {
    KvnFileWriter writer;
    writer.Open(path, kFileBufferSize);
    String text;
    for (int i = 0; i < GetCount(); ++i) {
        text.AppendString(m_names[i]);
        text.Append(';');
        text.AppendString(String::FromInt(m_ids[i], 10));
        text.Append(';');
        text.AppendString(m_values[i]);
        text.Append(';');
    }
    if (!writer.IsOpen()) return 0;
    writer.Begin(kKey);
    WriteString(&writer, text);
    return writer.Close();
}

int ValueTable::LoadFromFile(const String& path) {
    Clear();
    KvnFileReader reader;
    if (!reader.Open(path, kFileBufferSize)) return 0;
    reader.Begin(kKey);
    String text;
    if (reader.VerifyChecksum()) ReadString(&reader, &text);
    reader.Close();

    int separators = 0;
    for (int i = 0; i < text.GetLength(); ++i)
        if (text.GetAt(i) == ';') ++separators;

    // Whole groups of three fields; an incomplete last group adds nothing.
    int start = 0;
    for (int group = 0; group + 3 <= separators; group += 3) {
        const int nameEnd = FindChar(text, ';', start);
        const String name = text.Mid(start, nameEnd - start);
        start = nameEnd + 1;
        const int idEnd = FindChar(text, ';', start);
        const int id = text.Mid(start, idEnd - start).ToInt(10);
        start = idEnd + 1;
        const int valueEnd = FindChar(text, ';', start);
        // The last value runs to the text's last character, which it leaves
        // out (that is the final ";" of every text this table writes).
        const bool lastGroup = group + 3 == separators;
        const int valueLength = lastGroup ? text.GetLength() - 1 - start : valueEnd - start;
        const String value = valueLength > 0 ? text.Mid(start, valueLength) : String();
        start = valueEnd + 1;
        Add(name, id, value);
    }
    return 1;
}
