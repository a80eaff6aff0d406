# SPDX-FileCopyrightText: The HOPSUMW developers
#
# SPDX-License-Identifier: MIT

"""What the checks read from a Windows PE file (a program or a DLL), straight
from its bytes, with the standard library alone: the headers' time stamp and
checksum and where they lie, the sections, and the resources (icon groups,
the manifest, the version resource's strings).

    image = PeImage.read(path)
    image.timestamp, image.checksum, image.section_offset(0)
    image.icon_pictures(), image.manifests(), image.version_strings()

Raises ValueError on a file that is not a PE image.
"""
import struct

RT_ICON, RT_GROUP_ICON, RT_VERSION, RT_MANIFEST = 3, 14, 16, 24


class PeImage:
    def __init__(self, data):
        self.data = data
        if data[:2] != b"MZ":
            raise ValueError("not a PE image")
        pe = struct.unpack_from("<I", data, 0x3C)[0]
        if data[pe:pe + 4] != b"PE\0\0":
            raise ValueError("not a PE image")
        # The COFF header's TimeDateStamp, and the optional header's CheckSum.
        self.timestamp_offset = pe + 8
        self.checksum_offset = pe + 24 + 64
        self.timestamp = struct.unpack_from("<I", data, self.timestamp_offset)[0]
        self.checksum = struct.unpack_from("<I", data, self.checksum_offset)[0]
        count = struct.unpack_from("<H", data, pe + 6)[0]
        optional_size = struct.unpack_from("<H", data, pe + 20)[0]
        optional = pe + 24
        magic = struct.unpack_from("<H", data, optional)[0]
        directories = optional + (112 if magic == 0x20B else 96)
        self.rsrc_rva = struct.unpack_from("<I", data, directories + 2 * 8)[0]
        self.sections = []
        table = optional + optional_size
        for i in range(count):
            _name, vsize, rva, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
            self.sections.append((rva, max(vsize, rawsize), rawptr))

    @classmethod
    def read(cls, path):
        with open(path, "rb") as f:
            return cls(f.read())

    def section_offset(self, index):
        """Where the raw data of the section INDEX starts in the file."""
        return self.sections[index][2]

    def at(self, rva):
        for start, size, raw in self.sections:
            if start <= rva < start + size:
                return raw + rva - start
        raise ValueError(f"address {rva:#x} in no section")

    def directory(self, offset):
        """The entries of one resource directory: (id or name, offset, is_directory)."""
        base = self.at(self.rsrc_rva)
        named, numbered = struct.unpack_from("<HH", self.data, base + offset + 12)
        entries = []
        for i in range(named + numbered):
            name, target = struct.unpack_from("<II", self.data, base + offset + 16 + 8 * i)
            if name & 0x80000000:
                at = base + (name & 0x7FFFFFFF)
                length = struct.unpack_from("<H", self.data, at)[0]
                name = self.data[at + 2:at + 2 + 2 * length].decode("utf-16-le")
            entries.append((name, target & 0x7FFFFFFF, bool(target & 0x80000000)))
        return entries

    def resources(self, kind):
        """{id: bytes} of the first language of every resource of a type;
        empty in a file with no resources."""
        found = {}
        if not self.rsrc_rva:
            return found
        base = self.at(self.rsrc_rva)
        for name, offset, _ in self.directory(0):
            if name != kind:
                continue
            for rid, sub, _ in self.directory(offset):
                _lang, leaf, _ = self.directory(sub)[0]
                rva, size = struct.unpack_from("<II", self.data, base + leaf)
                found[rid] = self.data[self.at(rva):self.at(rva) + size]
        return found

    def icon_pictures(self):
        """[(group, width, height, "png" or "dib")], each group's in its order."""
        icons = self.resources(RT_ICON)
        pictures = []
        for group, data in sorted(self.resources(RT_GROUP_ICON).items(), key=str):
            count = struct.unpack_from("<H", data, 4)[0]
            for i in range(count):
                icon_id = struct.unpack_from("<H", data, 6 + 14 * i + 12)[0]
                pictures.append((group,) + picture_size(icons[icon_id]))
        return pictures

    def manifests(self):
        """{id: text} of the application manifests."""
        return {rid: data.decode("utf-8") for rid, data in self.resources(RT_MANIFEST).items()}

    def version_strings(self):
        """{name: value} of the version resource's first string table
        (CompanyName, FileDescription, ...); empty without one."""
        versions = self.resources(RT_VERSION)
        if not versions:
            return {}
        _key, _value, children = version_node(next(iter(versions.values())), 0)[:3]
        for key, _, tables in children:
            if key == "StringFileInfo" and tables:
                return {name: value for name, value, _ in tables[0][2]}
        return {}


def picture_size(data):
    if data[:8] == b"\x89PNG\r\n\x1a\n":
        width, height = struct.unpack_from(">II", data, 16)
        return width, height, "png"
    width, height = struct.unpack_from("<ii", data, 4)
    return width, height // 2, "dib"


def version_node(data, at):
    """One node of a version resource at AT: (key, value, children, end). A
    text value (type 1) is a str, a binary one bytes."""
    length, value_length, kind = struct.unpack_from("<HHH", data, at)
    if length < 6:
        raise ValueError(f"a version resource node of {length} bytes")
    end = at + length
    key_at = at + 6
    key_end = key_at
    while data[key_end:key_end + 2] != b"\0\0":
        key_end += 2
    key = data[key_at:key_end].decode("utf-16-le")
    value_at = (key_end + 2 + 3) & ~3
    if kind == 1:
        raw = data[value_at:value_at + 2 * value_length]
        value = raw.decode("utf-16-le").split("\0", 1)[0]
        value_end = value_at + 2 * value_length
    else:
        value = data[value_at:value_at + value_length]
        value_end = value_at + value_length
    children = []
    child = (value_end + 3) & ~3
    # A node of length zero is padding: the children end there.
    while child + 6 <= end and struct.unpack_from("<H", data, child)[0]:
        node = version_node(data, child)
        children.append(node[:3])
        child = (node[3] + 3) & ~3
    return key, value, children, end
