// The reference serializer's side of the save-file interop tests and benchmark. It builds
// the save record exactly as the game's original runtime does (a nested serialisable class
// Global.SaveData holding six bool arrays, an ArrayList and a bool) and writes or reads it
// with the runtime's own binary formatter.
//
//   write SPEC OUTDIR   one file OUTDIR/<name>.bin per state line of SPEC
//   read FILE...        one state line per file (or "file=F error=..." when it cannot be read
//                       or its members are not a save record's: "error=Misfit:...")
//   bench N SPEC        per state: median time of one serialise and one deserialise, in ns
//
// A state line is space-separated key=value: name, lengths (six comma-separated array
// lengths, default 105 each), one key per array with the comma-separated indexes set true,
// ops (list operations applied after the four initial Add(0) calls: add:N, remove:N,
// removeat:I, new = a new empty list), resume (0 or 1).
using System;
using System.Collections;
using System.Collections.Generic;
using System.Diagnostics;
using System.IO;
using System.Reflection;
using System.Runtime.Serialization;
using System.Runtime.Serialization.Formatters.Binary;
using System.Text;

public class Global {
    [Serializable]
    public class SaveData {
        public bool[] hit_arr;
        public bool[] obj_eff_arr1;
        public bool[] obj_arr;
        public bool[] seen_arr;
        public bool[] code_arr;
        public bool[] door_arr;
        public ArrayList inv_arr;
        public bool resume;
    }
}

// Our files name the game's library; any library's Global+SaveData is this one.
class AnyLibraryBinder : SerializationBinder {
    public override Type BindToType(string assemblyName, string typeName) {
        return typeName == "Global+SaveData" ? typeof(Global.SaveData) : null;
    }
}

static class SaveInterop {
    static readonly string[] Arrays = { "hit_arr", "obj_eff_arr1", "obj_arr", "seen_arr", "code_arr", "door_arr" };

    static bool[] Get(Global.SaveData d, int i) {
        switch (i) {
            case 0: return d.hit_arr; case 1: return d.obj_eff_arr1; case 2: return d.obj_arr;
            case 3: return d.seen_arr; case 4: return d.code_arr; default: return d.door_arr;
        }
    }

    static void Set(Global.SaveData d, int i, bool[] a) {
        switch (i) {
            case 0: d.hit_arr = a; break; case 1: d.obj_eff_arr1 = a; break; case 2: d.obj_arr = a; break;
            case 3: d.seen_arr = a; break; case 4: d.code_arr = a; break; default: d.door_arr = a; break;
        }
    }

    static Dictionary<string, string> Parse(string line) {
        var kv = new Dictionary<string, string>();
        foreach (var tok in line.Split(new[] { ' ' }, StringSplitOptions.RemoveEmptyEntries)) {
            int eq = tok.IndexOf('=');
            kv[tok.Substring(0, eq)] = tok.Substring(eq + 1);
        }
        return kv;
    }

    static string[] List(Dictionary<string, string> kv, string key) {
        string v;
        return kv.TryGetValue(key, out v) && v.Length > 0 ? v.Split(',') : new string[0];
    }

    static Global.SaveData Build(Dictionary<string, string> kv) {
        var d = new Global.SaveData();
        var lengths = List(kv, "lengths");
        for (int i = 0; i < 6; i++) {
            var a = new bool[lengths.Length == 6 ? int.Parse(lengths[i]) : 105];
            foreach (var n in List(kv, Arrays[i])) a[int.Parse(n)] = true;
            Set(d, i, a);
        }
        d.inv_arr = new ArrayList();
        for (int i = 0; i < 4; i++) d.inv_arr.Add(0);
        foreach (var op in List(kv, "ops")) {
            var parts = op.Split(':');
            if (parts[0] == "add") d.inv_arr.Add(int.Parse(parts[1]));
            else if (parts[0] == "remove") d.inv_arr.Remove(int.Parse(parts[1]));
            else if (parts[0] == "removeat") d.inv_arr.RemoveAt(int.Parse(parts[1]));
            else if (parts[0] == "new") d.inv_arr = new ArrayList();
            else throw new ArgumentException("unknown op " + op);
        }
        string r;
        d.resume = kv.TryGetValue("resume", out r) && r == "1";
        return d;
    }

    static string Describe(Global.SaveData d) {
        var sb = new StringBuilder();
        for (int i = 0; i < 6; i++) {
            sb.Append(' ').Append(Arrays[i]).Append('=');
            foreach (bool b in Get(d, i)) sb.Append(b ? '1' : '0');
        }
        var items = new List<string>();
        foreach (object o in d.inv_arr) items.Add(((int)o).ToString());
        var version = (int)typeof(ArrayList).GetField("_version", BindingFlags.NonPublic | BindingFlags.Instance).GetValue(d.inv_arr);
        sb.Append(" inv_arr=").Append(string.Join(",", items.ToArray()));
        sb.Append(" capacity=").Append(d.inv_arr.Capacity).Append(" version=").Append(version);
        sb.Append(" resume=").Append(d.resume ? 1 : 0);
        return sb.ToString();
    }

    // Why the object that the formatter made is not a save record, or null when it is one.
    // The formatter fills members from a damaged file without checking their types, so
    // each member's object is checked before anything touches it as its declared type.
    static string Misfit(Global.SaveData d) {
        foreach (var field in typeof(Global.SaveData).GetFields()) {
            object v = field.GetValue(d);
            if (v == null) return field.Name + "=null";
            if (v.GetType() != field.FieldType) return field.Name + "=" + v.GetType().Name;
        }
        var list = typeof(Global.SaveData).GetField("inv_arr").GetValue(d);
        const BindingFlags inside = BindingFlags.NonPublic | BindingFlags.Instance;
        object items = typeof(ArrayList).GetField("_items", inside).GetValue(list);
        object size = typeof(ArrayList).GetField("_size", inside).GetValue(list);
        if (items == null || items.GetType() != typeof(object[])) return "inv_arr._items=" + (items == null ? "null" : items.GetType().Name);
        if (size.GetType() != typeof(int)) return "inv_arr._size=" + size.GetType().Name;
        if ((int)size < 0 || (int)size > ((object[])items).Length) return "inv_arr._size=" + size;
        for (int i = 0; i < (int)size; i++) {
            object o = ((object[])items)[i];
            if (o == null || o.GetType() != typeof(int)) return "inv_arr[" + i + "]=" + (o == null ? "null" : o.GetType().Name);
        }
        return null;
    }

    static long Median(List<long> v) { v.Sort(); return v[v.Count / 2]; }

    static void Bench(int n, string spec) {
        var f = new BinaryFormatter();
        foreach (var line in File.ReadAllLines(spec)) {
            if (line.Trim().Length == 0) continue;
            var kv = Parse(line);
            var d = Build(kv);
            var ser = new List<long>();
            var de = new List<long>();
            byte[] bytes = null;
            for (int batch = 0; batch < 21; batch++) {
                var sw = Stopwatch.StartNew();
                for (int i = 0; i < n; i++) { var ms = new MemoryStream(); f.Serialize(ms, d); bytes = ms.ToArray(); }
                ser.Add(sw.ElapsedTicks);
                sw.Restart();
                for (int i = 0; i < n; i++) f.Deserialize(new MemoryStream(bytes));
                de.Add(sw.ElapsedTicks);
            }
            double nsPerTick = 1e9 / Stopwatch.Frequency;
            Console.WriteLine("name={0} serialize_ns={1:F0} deserialize_ns={2:F0}", kv["name"],
                Median(ser) * nsPerTick / n, Median(de) * nsPerTick / n);
        }
    }

    static int Main(string[] args) {
        var f = new BinaryFormatter();
        if (args.Length == 3 && args[0] == "write") {
            foreach (var line in File.ReadAllLines(args[1])) {
                if (line.Trim().Length == 0) continue;
                var kv = Parse(line);
                using (var s = File.Create(Path.Combine(args[2], kv["name"] + ".bin"))) f.Serialize(s, Build(kv));
            }
            return 0;
        }
        if (args.Length >= 1 && args[0] == "read") {
            f.Binder = new AnyLibraryBinder();
            for (int i = 1; i < args.Length; i++) {
                try {
                    using (var s = File.OpenRead(args[i])) {
                        var d = (Global.SaveData)f.Deserialize(s);
                        string misfit = Misfit(d);
                        Console.WriteLine("file=" + args[i] + (misfit != null ? " error=Misfit:" + misfit : Describe(d)));
                    }
                } catch (Exception e) {
                    Console.WriteLine("file=" + args[i] + " error=" + e.GetType().Name);
                }
            }
            return 0;
        }
        if (args.Length == 3 && args[0] == "bench") {
            Bench(int.Parse(args[1]), args[2]);
            return 0;
        }
        Console.Error.WriteLine("usage: SaveInterop write SPEC OUTDIR | read FILE... | bench N SPEC");
        return 2;
    }
}
