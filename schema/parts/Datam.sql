-- The journal table: one row per sale, return, purchase or collection line.
-- Shared by the tablet journal and its work copy, which must keep the same
-- layout. The receipt export reads columns 1, 4, 5 and 6 by position (product
-- code, price, quantity, amount). Text columns default to the empty text (an
-- uninvoiced line's Aciklama and an unticked line's Sec are '' and are queried
-- so), numbers to 0 (yeni 0 keeps rows made by the transfer program out of
-- the next upload); the date has no default.
-- Tablet1 to Tablet10 say which tablets a row still has to be delivered to;
-- they must default to 0, since a 1 addresses the row to that tablet. Further
-- journal columns go after them.
-- Number, flag and date columns refuse a value of another form (their CHECK),
-- so that no writer can store a text such as '12,5' or '13.12.2026' in them:
-- numbers are integers or reals, dates text "yyyy-MM-dd HH:mm:ss". Money
-- columns are declared REAL CURRENCY (REAL to SQLite); the data layer rounds
-- what it writes there half to even to four decimals.
CREATE TABLE "Datam" (
  "DigerId"  TEXT DEFAULT '',
  "StokKod"  TEXT DEFAULT '',
  "Tarih"    DATETIME CHECK ("Tarih" GLOB '[0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9] [0-9][0-9]:[0-9][0-9]:[0-9][0-9]'),
  "CariKod"  TEXT DEFAULT '',
  "Fiyat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Fiyat") <> 'text' AND typeof("Fiyat") <> 'blob'),
  "Miktar"   REAL DEFAULT 0 CHECK (typeof("Miktar") <> 'text' AND typeof("Miktar") <> 'blob'),
  "Tutar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tutar") <> 'text' AND typeof("Tutar") <> 'blob'),
  "CariAd"   TEXT DEFAULT '',
  "StokAd"   TEXT DEFAULT '',
  "Birim"    TEXT DEFAULT '',
  "Tahsilat" REAL CURRENCY DEFAULT 0 CHECK (typeof("Tahsilat") <> 'text' AND typeof("Tahsilat") <> 'blob'),
  "Kar" REAL CURRENCY DEFAULT 0 CHECK (typeof("Kar") <> 'text' AND typeof("Kar") <> 'blob'),
  "Durum"    TEXT DEFAULT '',
  "Gurup"    TEXT DEFAULT '',
  "Plasiyer" TEXT DEFAULT '',
  "tGurup"   TEXT DEFAULT '',
  "SeriNo"   TEXT DEFAULT '',
  "yeni"     INTEGER DEFAULT 0 CHECK (typeof("yeni") <> 'text' AND typeof("yeni") <> 'blob'),
  "Sube"     TEXT DEFAULT '',
  "Sec"      TEXT DEFAULT '',
  "Aciklama" TEXT DEFAULT '',
  "Eksik"    REAL DEFAULT 0 CHECK (typeof("Eksik") <> 'text' AND typeof("Eksik") <> 'blob'),
  "Tablet1"  INTEGER DEFAULT 0 CHECK (typeof("Tablet1") <> 'text' AND typeof("Tablet1") <> 'blob'),
  "Tablet2"  INTEGER DEFAULT 0 CHECK (typeof("Tablet2") <> 'text' AND typeof("Tablet2") <> 'blob'),
  "Tablet3"  INTEGER DEFAULT 0 CHECK (typeof("Tablet3") <> 'text' AND typeof("Tablet3") <> 'blob'),
  "Tablet4"  INTEGER DEFAULT 0 CHECK (typeof("Tablet4") <> 'text' AND typeof("Tablet4") <> 'blob'),
  "Tablet5"  INTEGER DEFAULT 0 CHECK (typeof("Tablet5") <> 'text' AND typeof("Tablet5") <> 'blob'),
  "Tablet6"  INTEGER DEFAULT 0 CHECK (typeof("Tablet6") <> 'text' AND typeof("Tablet6") <> 'blob'),
  "Tablet7"  INTEGER DEFAULT 0 CHECK (typeof("Tablet7") <> 'text' AND typeof("Tablet7") <> 'blob'),
  "Tablet8"  INTEGER DEFAULT 0 CHECK (typeof("Tablet8") <> 'text' AND typeof("Tablet8") <> 'blob'),
  "Tablet9"  INTEGER DEFAULT 0 CHECK (typeof("Tablet9") <> 'text' AND typeof("Tablet9") <> 'blob'),
  "Tablet10" INTEGER DEFAULT 0 CHECK (typeof("Tablet10") <> 'text' AND typeof("Tablet10") <> 'blob'),
  "Secc"     TEXT DEFAULT ''
);
-- Text keys are indexed in the collation JET that every text comparison and
-- Order By uses (jx_ indexes); dates and numbers in their own order.
-- A customer's lines and a product's lines by day; the day's totals of a kind
-- (Durum) are summed from that index alone, which holds the group they leave
-- out and both summed amounts; the journal list is sorted by date.
CREATE INDEX "jx_Datam_DigerId" ON "Datam" ("DigerId" COLLATE JET);
CREATE INDEX "jx_Datam_CariKod_Tarih" ON "Datam" ("CariKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_Datam_StokKod_Tarih" ON "Datam" ("StokKod" COLLATE JET, "Tarih");
CREATE INDEX "jx_Datam_Durum_Tarih" ON "Datam"
  ("Durum" COLLATE JET, "Tarih", "Gurup" COLLATE JET, "Tutar", "Tahsilat");
CREATE INDEX "ix_Datam_Tarih" ON "Datam" ("Tarih");
CREATE INDEX "jx_Datam_SeriNo" ON "Datam" ("SeriNo" COLLATE JET);
-- Lines not yet uploaded.
CREATE INDEX "ix_Datam_yeni" ON "Datam" ("yeni");
