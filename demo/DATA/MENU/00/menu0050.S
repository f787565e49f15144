<!DOCTYPE arbdiag PUBLIC "-//RZ2000//DTD ARBDIAG//FR">
<!-- Services à distance : un écran d'information, un suréquipement avant montage, un lien Internet et la configuration du télécodage -->
<arbdiag numfich=menu0050>
<cel>
<debut poslig=1 poscol=1 destl=2 destc=1>
<par>
<phrase code=993400>
</phrase>
</par>
</debut>
<act poslig=2 poscol=1 destl=3 destc=1>
<par>
<phrase code=993401>
</phrase>
</par>
<ecraninfo>
</ecraninfo>
</act>
<act poslig=3 poscol=1 destl=4 destc=1>
<surequipement operation="avantmontage" lcdv="0PXRCC">
</surequipement>
</act>
<act poslig=4 poscol=1 destl=5 destc=1>
<par>
<phrase code=993402>
</phrase>
</par>
</act>
<act poslig=5 poscol=1 destl=6 destc=1>
<inet link="URLVESK">
</inet>
</act>
<act poslig=6 poscol=1 destl=7 destc=1>
<configtelecodageauto>
</configtelecodageauto>
</act>
<act poslig=7 poscol=1 destl=8 destc=1>
<par>
<phrase code=993403>
</phrase>
</par>
</act>
<test poslig=8 poscol=1 destouil=9 destouic=1 destnonl=10 destnonc=1>
<par>
<phrase code=995000>
</phrase>
</par>
<exec>
<tchgtcalcdistance fonction=TELECH_CALC>
<testval type=encadre>
<valeur classe=u>
<val>0.5
</val>
</valeur>
<valeur classe=u>
<val>1.5
</val>
</valeur>
</testval>
</tchgtcalcdistance>
</exec>
</test>
<act poslig=9 poscol=1 destl=11 destc=1>
<par>
<phrase code=995001>
</phrase>
</par>
</act>
<act poslig=10 poscol=1 destl=11 destc=1>
<par>
<phrase code=995002>
</phrase>
</par>
</act>
<act poslig=11 poscol=1 destl=12 destc=1>
<par>
<phrase code=995003>
</phrase>
</par>
<exec>
<telecodageauto>
</telecodageauto>
</exec>
</act>
<result poslig=12 poscol=1>
<par>
<phrase code=995004>
</phrase>
</par>
</result>
</cel>
