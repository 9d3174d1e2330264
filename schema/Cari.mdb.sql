-- Customer file: account cards, account movements, due-date entries,
-- per-customer special prices and the customer groups.
-- Text columns default to the empty text and numbers to 0, so rows added with
-- a few fields set (a walk-in customer, a downloaded movement) read as blank,
-- not as missing. Dates have no default: an unset date stays Null.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.

-- Account cards. Some writers address columns by position (code 0, title 1,
-- new-card flag 27, group 44), so the order below is fixed; the spare columns
-- hold those positions and are free for the central side's own use.
CREATE TABLE "CariKartlar" (
  "CariKod"   TEXT DEFAULT '',
  "Unvan"     TEXT DEFAULT '',
  "Adres1"    TEXT DEFAULT '',
  "Adres2"    TEXT DEFAULT '',
  "Email"     TEXT DEFAULT '',
  "VergiDa"   TEXT DEFAULT '',
  "VergiNo"   TEXT DEFAULT '',
  "Telefon"   TEXT DEFAULT '',
  "Gsm"       TEXT DEFAULT '',
  "KartNo"    TEXT DEFAULT '',
  "Hes"       TEXT DEFAULT '',
  -- A card with equal totals is on the debit side, so a card made with its
  -- balances at their defaults is already consistent.
  "Hesap"     TEXT DEFAULT 'Borç',
  "Borc" REAL CURRENCY DEFAULT 0 CHECK (typeof("Borc") <> 'text' AND typeof("Borc") <> 'blob'),
  "Alacak" REAL CURRENCY DEFAULT 0 CHECK (typeof("Alacak") <> 'text' AND typeof("Alacak") <> 'blob'),
  "Bakiye" REAL CURRENCY DEFAULT 0 CHECK (typeof("Bakiye") <> 'text' AND typeof("Bakiye") <> 'blob'),
  "dBorc" REAL CURRENCY DEFAULT 0 CHECK (typeof("dBorc") <> 'text' AND typeof("dBorc") <> 'blob'),
  "dAlacak" REAL CURRENCY DEFAULT 0 CHECK (typeof("dAlacak") <> 'text' AND typeof("dAlacak") <> 'blob'),
  "dBakiye" REAL CURRENCY DEFAULT 0 CHECK (typeof("dBakiye") <> 'text' AND typeof("dBakiye") <> 'blob'),
  "eBorc" REAL CURRENCY DEFAULT 0 CHECK (typeof("eBorc") <> 'text' AND typeof("eBorc") <> 'blob'),
  "eAlacak" REAL CURRENCY DEFAULT 0 CHECK (typeof("eAlacak") <> 'text' AND typeof("eAlacak") <> 'blob'),
  "eBakiye" REAL CURRENCY DEFAULT 0 CHECK (typeof("eBakiye") <> 'text' AND typeof("eBakiye") <> 'blob'),
  "HesKullan" BOOLEAN DEFAULT 0 CHECK (typeof("HesKullan") <> 'text' AND typeof("HesKullan") <> 'blob'),
  "Yedek1"    TEXT DEFAULT '',
  "Yedek2"    TEXT DEFAULT '',
  "Yedek3"    TEXT DEFAULT '',
  "Yedek4"    TEXT DEFAULT '',
  "Yedek5"    TEXT DEFAULT '',
  "yeni"      INTEGER DEFAULT 0 CHECK (typeof("yeni") <> 'text' AND typeof("yeni") <> 'blob'),
  "Yedek6"    TEXT DEFAULT '',
  "Yedek7"    TEXT DEFAULT '',
  "Yedek8"    TEXT DEFAULT '',
  "Yedek9"    TEXT DEFAULT '',
  "Yedek10"   TEXT DEFAULT '',
  "Yedek11"   TEXT DEFAULT '',
  "Yedek12"   TEXT DEFAULT '',
  "Yedek13"   TEXT DEFAULT '',
  "Yedek14"   TEXT DEFAULT '',
  "Yedek15"   TEXT DEFAULT '',
  "Yedek16"   TEXT DEFAULT '',
  "Yedek17"   TEXT DEFAULT '',
  "Yedek18"   TEXT DEFAULT '',
  "Yedek19"   TEXT DEFAULT '',
  "Yedek20"   TEXT DEFAULT '',
  "Yedek21"   TEXT DEFAULT '',
  "Gurup"     TEXT DEFAULT ''
);
-- Text keys are indexed in the collation JET that every text comparison and
-- Order By uses (jx_ indexes); an index in another collation serves no query.
-- Cards are looked up by code and card number; the customer lists are sorted
-- by title and filtered by the flag, the group and the code, so that index
-- holds those too and the list is read from the index alone.
CREATE INDEX "jx_CariKartlar_CariKod" ON "CariKartlar" ("CariKod" COLLATE JET);
CREATE INDEX "jx_CariKartlar_KartNo" ON "CariKartlar" ("KartNo" COLLATE JET);
CREATE INDEX "jx_CariKartlar_Unvan" ON "CariKartlar"
  ("Unvan" COLLATE JET, "HesKullan", "Gurup" COLLATE JET, "CariKod" COLLATE JET);
-- New cards waiting for the upload.
CREATE INDEX "ix_CariKartlar_yeni" ON "CariKartlar" ("yeni");

-- The payment pseudo-accounts that collections and invoices post against.
-- Nothing in the programs creates them, so a tablet seeded from this file
-- must already hold them. They are not new cards (yeni 0): the central side
-- keeps its own.
INSERT INTO "CariKartlar" ("CariKod", "Unvan") VALUES
  ('=100', 'Kasa'),
  ('=110', 'Hesaplanan KDV'),
  ('=150', 'Kredi Kartı'),
  ('=500', 'Senet'),
  ('=600', 'Çek');

-- Account movements. The account code is read by position 0. Bakiye, Server
-- and SeriNoDiger are filled on the central copy only (balance after the
-- movement, entered-centrally mark, the tablet line it belongs to); the tablet
-- carries them so that both sides share one layout.
CREATE TABLE "CariHareket" (
  "CariHarKod"  TEXT DEFAULT '',
  "Tarih"       DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "Aciklama"    TEXT DEFAULT '',
  "Bilgi1"      TEXT DEFAULT '',
  "Bilgi2"      TEXT DEFAULT '',
  "Birim"       TEXT DEFAULT '',
  "Borc" REAL CURRENCY DEFAULT 0 CHECK (typeof("Borc") <> 'text' AND typeof("Borc") <> 'blob'),
  "Alacak" REAL CURRENCY DEFAULT 0 CHECK (typeof("Alacak") <> 'text' AND typeof("Alacak") <> 'blob'),
  "Carisi"      TEXT DEFAULT '',
  "Unvan"       TEXT DEFAULT '',
  "DigerId"     TEXT DEFAULT '',
  "Nerde"       TEXT DEFAULT '',
  "Miktar"      REAL DEFAULT 0 CHECK (typeof("Miktar") <> 'text' AND typeof("Miktar") <> 'blob'),
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") <> 'text' AND typeof("Fiyat") <> 'blob'),
  "Gurup"       TEXT DEFAULT '',
  "yeni"        INTEGER DEFAULT 0 CHECK (typeof("yeni") <> 'text' AND typeof("yeni") <> 'blob'),
  "Bakiye" REAL CURRENCY DEFAULT 0 CHECK (typeof("Bakiye") <> 'text' AND typeof("Bakiye") <> 'blob'),
  "Server"      INTEGER DEFAULT 0 CHECK (typeof("Server") <> 'text' AND typeof("Server") <> 'blob'),
  "SeriNoDiger" TEXT DEFAULT ''
);
CREATE INDEX "jx_CariHareket_CariHarKod_Tarih" ON "CariHareket" ("CariHarKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_CariHareket_DigerId" ON "CariHareket" ("DigerId" COLLATE JET);
CREATE INDEX "jx_CariHareket_SeriNoDiger" ON "CariHareket" ("SeriNoDiger" COLLATE JET);
CREATE INDEX "ix_CariHareket_yeni" ON "CariHareket" ("yeni");

-- Amount still open from each sale day of a customer; read by position
-- (code 0, day 1, amount 2).
CREATE TABLE "VadeGün" (
  "CariKod"    TEXT DEFAULT '',
  "VadeTarih"  DATETIME CHECK ("VadeTarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "VadeTutari" REAL CURRENCY DEFAULT 0 CHECK (typeof("VadeTutari") <> 'text' AND typeof("VadeTutari") <> 'blob')
);
CREATE INDEX "jx_VadeGün_CariKod_VadeTarih" ON "VadeGün" ("CariKod" COLLATE JET, "VadeTarih");

-- Last price given to a customer at each price level; 0 = none remembered.
CREATE TABLE "Cari" (
  "StokKod" TEXT DEFAULT '',
  "CariKod" TEXT DEFAULT '',
  "0Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("0Fiyat") <> 'text' AND typeof("0Fiyat") <> 'blob'),
  "1Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("1Fiyat") <> 'text' AND typeof("1Fiyat") <> 'blob'),
  "2Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("2Fiyat") <> 'text' AND typeof("2Fiyat") <> 'blob')
);
CREATE INDEX "jx_Cari_CariKod_StokKod" ON "Cari" ("CariKod" COLLATE JET, "StokKod" COLLATE JET);

-- Customer groups. Groups are added with their name alone, and such a group
-- must be offered in the group combos, hence Grp defaults to True.
CREATE TABLE "Gurup" (
  "Gurup" TEXT DEFAULT '',
  "Grp"   BOOLEAN DEFAULT -1 CHECK (typeof("Grp") <> 'text' AND typeof("Grp") <> 'blob')
);
CREATE INDEX "jx_Gurup_Gurup" ON "Gurup" ("Gurup" COLLATE JET);
