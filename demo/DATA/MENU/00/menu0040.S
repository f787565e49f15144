<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Test global du véhicule -->
<arbdiag numfich=menu0040>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=991010>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=6 destc=1>
<par>
<phrase code=46966>
</phrase>
</par>
<ajoutcontexte>
<listetype>
<typetourisme>
<type>DEMO BERLINE
</type>
<type>DEMO BREAK
</type>
</typetourisme>
<typeutilitaire>
<type>DEMO FOURGON
</type>
</typeutilitaire>
</listetype>
</ajoutcontexte>
</act>
<act poslig=6 poscol=1 destl=3 destc=1>
<exec>
<identification>
<par>
<phrase code=963808>
</phrase>
</par>
</identification>
</exec>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<exec>
<testglobal>
<fonction>
<par>
<phrase code=991010>
</phrase>
</par>
<descr>TESTGLOBAL
</descr>
<touchezavuzev nomfic=menu0043>
</touchezavuzev>
</fonction>
<par>
<phrase code=991011>
</phrase>
</par>
<tgfamille nomfamille=INJ nomfic=menu0041>
<famcontexte nomfamille=BSI>
</famcontexte>
</tgfamille>
<tgfamille nomfamille=ABS nomfic=menu0042>
</tgfamille>
<tgfamille nomfamille=BSI nomfic=menu0044>
</tgfamille>
<tgfamille nomfamille=AIRBAG nomfic=menu0046>
</tgfamille>
<tgfamille nomfamille=CLIM nomfic=menu0047>
</tgfamille>
</testglobal>
</exec>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<exec>
<testglobalPVN>
<par>
<phrase code=991016>
</phrase>
</par>
</testglobalPVN>
</exec>
</act>
<result poslig=5 poscol=1>
<par>
<phrase code=991014>
</phrase>
</par>
</result>
</cel>
